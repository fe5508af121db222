#include "markdown_text.h"

#include <algorithm>

#include "characters.h"
#include "line_breaking.h"

namespace guide_text {
namespace {

// The last column keeps its own room when at least this much is left for it;
// with less, each row becomes a block of its own.
constexpr int LeastLastColumn = 24;
constexpr int ColumnGap = 2;
// A row block's further cells, and the lines they wrap onto.
const std::string CellIndent = "    ";
const std::string WrappedCellIndent = "        ";

using Lines = std::vector<std::string>;
using Row = std::vector<std::string>;

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string WithoutBold(std::string s) {
    for (size_t at; (at = s.find("**")) != std::string::npos;) {
        s.erase(at, 2);
    }
    return s;
}

std::string Padded(const std::string& s, int columns) {
    return s + std::string(static_cast<size_t>(std::max(0, columns - Width(s))), ' ');
}

std::string RightTrimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A line as written when it fits; otherwise wrapped, its further lines
// indented to where its text begins.
void AddWrapped(const std::string& line, int columns, Lines& out) {
    if (Width(line) <= columns) {
        out.push_back(line);
        return;
    }
    size_t indent = line.find_first_not_of(' ');
    const std::string rest = line.substr(indent);
    if (StartsWith(rest, "- ")) {
        indent += 2;
    } else {
        const size_t digits = rest.find_first_not_of("0123456789");
        if (digits != std::string::npos && digits > 0 && StartsWith(rest.substr(digits), ". ")) {
            indent += digits + 2;
        }
    }
    const int room = columns - static_cast<int>(indent);
    const Lines wrapped = Wrap(line, columns, room);
    for (size_t i = 0; i < wrapped.size(); ++i) {
        out.push_back(i == 0 ? wrapped[i] : std::string(indent, ' ') + wrapped[i]);
    }
}

Row CellsOf(const std::string& line) {
    Row cells;
    std::string inner = Trimmed(line);
    if (StartsWith(inner, "|")) {
        inner.erase(0, 1);
    }
    if (!inner.empty() && inner.back() == '|') {
        inner.pop_back();
    }
    size_t from = 0;
    for (;;) {
        const size_t bar = inner.find('|', from);
        cells.push_back(WithoutBold(Trimmed(inner.substr(from, bar - from))));
        if (bar == std::string::npos) {
            break;
        }
        from = bar + 1;
    }
    return cells;
}

bool IsRule(const std::string& line) {
    return line.find_first_not_of("|-: ") == std::string::npos;
}

void AddTable(const Lines& markdown, int columns, Lines& out) {
    std::vector<Row> rows;
    for (const std::string& line : markdown) {
        if (!IsRule(line)) {
            rows.push_back(CellsOf(line));
        }
    }
    size_t count = 0;
    for (const Row& r : rows) {
        count = std::max(count, r.size());
    }
    for (Row& r : rows) {
        r.resize(count);
    }
    std::vector<int> widths(count, 0);
    for (const Row& r : rows) {
        for (size_t i = 0; i < count; ++i) {
            widths[i] = std::max(widths[i], Width(r[i]));
        }
    }
    int beforeLast = 0;
    for (size_t i = 0; i + 1 < count; ++i) {
        beforeLast += widths[i] + ColumnGap;
    }
    const int room = columns - beforeLast;
    if (room >= widths.back() || room >= LeastLastColumn) {
        const std::string indent(static_cast<size_t>(beforeLast), ' ');
        for (size_t r = 0; r < rows.size(); ++r) {
            std::string line;
            for (size_t i = 0; i + 1 < count; ++i) {
                line += Padded(rows[r][i], widths[i] + ColumnGap);
            }
            const Lines last = Wrap(rows[r].back(), room, room);
            out.push_back(RightTrimmed(line + last[0]));
            for (size_t k = 1; k < last.size(); ++k) {
                out.push_back(indent + last[k]);
            }
            if (r == 0) {
                std::string rule;
                for (size_t i = 0; i < count; ++i) {
                    const int w = i + 1 < count ? widths[i] : std::min(widths[i], room);
                    rule += std::string(static_cast<size_t>(w), '-');
                    if (i + 1 < count) {
                        rule += std::string(ColumnGap, ' ');
                    }
                }
                out.push_back(rule);
            }
        }
        return;
    }
    const int cellRoom = columns - static_cast<int>(CellIndent.size());
    const int wrappedRoom = columns - static_cast<int>(WrappedCellIndent.size());
    for (size_t r = 1; r < rows.size(); ++r) {
        for (const std::string& line : Wrap(rows[r][0], columns, columns)) {
            out.push_back(line);
        }
        for (size_t i = 1; i < count; ++i) {
            if (rows[r][i].empty()) {
                continue;  // nothing to say under its heading
            }
            const Lines cell = Wrap(rows[0][i] + ": " + rows[r][i], cellRoom, wrappedRoom);
            for (size_t k = 0; k < cell.size(); ++k) {
                out.push_back((k == 0 ? CellIndent : WrappedCellIndent) + cell[k]);
            }
        }
    }
}

bool IsComment(const std::string& line) {
    const std::string t = Trimmed(line);
    return StartsWith(t, "<!--") && t.size() >= 7 && t.compare(t.size() - 3, 3, "-->") == 0;
}

void AddHeading(const std::string& line, Lines& out) {
    const size_t level = line.find(' ');
    const std::string title = WithoutBold(line.substr(level + 1));
    out.push_back(title);
    if (level <= 2) {
        out.push_back(std::string(static_cast<size_t>(Width(title)), level == 1 ? '=' : '-'));
    }
}

bool IsHeading(const std::string& line) {
    for (const char* mark : {"# ", "## ", "### "}) {
        if (StartsWith(line, mark)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> GuideLines(const std::string& markdown, int columns) {
    Lines source;
    for (size_t from = 0; from <= markdown.size();) {
        size_t end = markdown.find('\n', from);
        if (end == std::string::npos) {
            end = markdown.size();
        }
        std::string line = markdown.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        source.push_back(line);
        from = end + 1;
    }
    Lines out;
    for (size_t i = 0; i < source.size(); ++i) {
        const std::string& line = source[i];
        if (StartsWith(line, "|")) {
            Lines table;
            while (i < source.size() && StartsWith(source[i], "|")) {
                table.push_back(source[i++]);
            }
            --i;
            AddTable(table, columns, out);
        } else if (IsComment(line)) {
            continue;
        } else if (IsHeading(line)) {
            AddHeading(line, out);
        } else if (Trimmed(line).empty()) {
            // At most one empty line in a row: dropped comments leave gaps.
            if (!out.empty() && !out.back().empty()) {
                out.push_back("");
            }
        } else {
            AddWrapped(WithoutBold(line), columns, out);
        }
    }
    while (!out.empty() && out.back().empty()) {
        out.pop_back();
    }
    return out;
}

std::string ShippedText(const std::vector<std::string>& lines) {
    std::string text = "\xEF\xBB\xBF";
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

}  // namespace guide_text
