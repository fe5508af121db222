#include "tests/release/helper_messages.h"

#include <cctype>

#include "tests/release/code_page.h"

namespace release_test {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        from = end + 1;
    }
    return lines;
}

std::string Collapsed(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) {
            continue;
        }
        out += c;
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

bool HasJapanese(const std::string& s) {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return true;
        }
    }
    return false;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The text as printed, with what the helper fills in as the Placeholder. A
// code page 932 character's second byte is never "%", so the text is read
// byte by byte.
std::string Printed(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '%') {
            out += text[i++];
        } else if (text.compare(i, 2, "%%") == 0 && i + 2 < text.size() &&
                   std::islower(static_cast<unsigned char>(text[i + 2]))) {
            out += Placeholder;  // a loop's variable, %%k
            i += 3;
        } else if (text.compare(i, 2, "%%") == 0) {
            out += '%';
            i += 2;
        } else if (i + 1 < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '~')) {
            out += Placeholder;  // an argument: %1, %~1
            i += text[i + 1] == '~' ? 3 : 2;
        } else {
            size_t end = i + 1;
            while (end < text.size() && IsNameCharacter(text[end])) {
                ++end;
            }
            if (end < text.size() && text[end] == '%' && end > i + 1) {
                out += Placeholder;
                i = end + 1;
            } else {
                out += text[i++];
            }
        }
    }
    // A path filled in of two parts, "%BRENNIK_FOLDER%\%BRENNIK_FAILED%", is one.
    const std::string twoParts = std::string(Placeholder) + "\\" + Placeholder;
    for (size_t at; (at = out.find(twoParts)) != std::string::npos;) {
        out.replace(at, twoParts.size(), Placeholder);
    }
    return out;
}

// Whether the last character of a code page 932 text is ASCII: the second
// byte of a Japanese character may look like one.
bool EndsInAscii(const std::string& s) {
    bool ascii = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        ascii = byte < 0x80;
        i += lead ? 1 : 0;
    }
    return ascii;
}

// One line of a message, joined to those before it: a space between them
// where either side is not Japanese.
void Join(std::string& message, const std::string& line) {
    if (!message.empty() && !line.empty() &&
        (EndsInAscii(message) || static_cast<unsigned char>(line.front()) < 0x80)) {
        message += ' ';
    }
    message += line;
}

// What a line prints, with the condition it prints under: an "echo" (after
// any number of "if ..." conditions) or the prompt of a "set /p".
enum class LineKind { Other, Blank, Text };

LineKind Read(const std::string& raw, std::string& condition, std::string& text) {
    const size_t first = raw.find_first_not_of(' ');
    if (first == std::string::npos) {
        return LineKind::Other;
    }
    const std::string line = raw.substr(first);
    if (StartsWith(line, "set /p \"")) {
        const size_t equals = line.find('=');
        condition = "set /p";
        text = line.substr(equals + 1, line.rfind('"') - equals - 1);
        return LineKind::Text;
    }
    size_t echo = std::string::npos;
    if (StartsWith(line, "echo ") || StartsWith(line, "echo.")) {
        echo = 0;
    } else if (StartsWith(line, "if ")) {
        for (const char* command : {" echo ", " echo."}) {
            echo = std::min(echo, line.find(command));
        }
        echo = echo == std::string::npos ? echo : echo + 1;
    }
    if (echo == std::string::npos) {
        return LineKind::Other;
    }
    condition = line.substr(0, echo);
    if (line.compare(echo, 5, "echo.") == 0) {
        return LineKind::Blank;
    }
    text = line.substr(echo + 5);
    const std::string toError = " 1>&2";
    if (text.size() >= toError.size() &&
        text.compare(text.size() - toError.size(), toError.size(), toError) == 0) {
        text.erase(text.size() - toError.size());
    }
    return LineKind::Text;
}

// A line of both languages, Japanese first: "削除しました / deleted: ...".
bool IsBothLanguages(const std::string& line, std::string& japanese, std::string& english) {
    const size_t gap = line.rfind(" / ");
    if (gap == std::string::npos || !HasJapanese(line.substr(0, gap)) ||
        HasJapanese(line.substr(gap))) {
        return false;
    }
    japanese = Collapsed(line.substr(0, gap));
    english = Collapsed(line.substr(gap + 3));
    return true;
}

}  // namespace

std::vector<HelperMessage> HelperMessages(const std::string& helper) {
    std::vector<HelperMessage> messages;
    HelperMessage open;
    std::string openCondition;
    auto close = [&] {
        if (!open.japanese.empty() || !open.english.empty()) {
            messages.push_back(open);
        }
        open = {};
    };
    for (const std::string& raw : LinesOf(helper)) {
        std::string condition;
        std::string text;
        const LineKind kind = Read(raw, condition, text);
        if (kind != LineKind::Text || condition != openCondition || condition == "set /p") {
            close();
        }
        openCondition = condition;
        if (kind != LineKind::Text) {
            continue;
        }
        const std::string line = Collapsed(Printed(text));
        HelperMessage both;
        if (IsBothLanguages(line, both.japanese, both.english)) {
            close();
            both.whole = line;
            messages.push_back(both);
            continue;
        }
        Join(HasJapanese(line) ? open.japanese : open.english, line);
    }
    close();
    return messages;
}

std::vector<std::string> MessageTable(const std::string& markdown, const std::string& heading,
                                      const std::string& gap) {
    std::vector<std::string> cells;
    bool inTable = false;
    for (const std::string& line : LinesOf(markdown)) {
        if (!StartsWith(line, "|")) {
            if (inTable) {
                break;
            }
            continue;
        }
        // Cut at "|" before the code page changes: a second byte may be one.
        const size_t end = line.find('|', 1);
        std::string cell = Collapsed(Cp932FromUtf8(line.substr(1, end - 1)));
        cell.erase(0, cell.find_first_not_of(' '));
        if (!inTable) {
            inTable = cell == heading;
            continue;
        }
        if (cell.find_first_not_of("-: ") == std::string::npos) {
            continue;  // the rule under the heading
        }
        for (size_t at; (at = cell.find(gap)) != std::string::npos;) {
            cell.replace(at, gap.size(), Placeholder);
        }
        // A copy's number, or a build's, is written N: tarvex-N.dll, wN.
        for (const char* number : {"tarvex-N.", " wN "}) {
            std::string filled = number;
            filled.replace(filled.find('N'), 1, Placeholder);
            for (size_t at; (at = cell.find(number)) != std::string::npos;) {
                cell.replace(at, std::string(number).size(), filled);
            }
        }
        cells.push_back(cell);
    }
    return cells;
}

}  // namespace release_test
