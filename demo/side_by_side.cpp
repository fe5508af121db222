#include "demo/side_by_side.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "demo/bmp_file.h"

namespace demo {
namespace {

constexpr int Margin = 16;
constexpr int TitleHeight = 30;
constexpr int CaptionLineHeight = 26;
constexpr int FontHeight = 18;
constexpr int Reduction = 3;
constexpr int Enlargement = 2;

// A top-down 32-bit picture that GDI can draw text on; every handle is
// released when it goes.
class Canvas {
  public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // negative: rows top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = dc_ != nullptr ? CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                                 : nullptr;
        if (bitmap_ == nullptr) {
            return;
        }
        bits_ = static_cast<uint8_t*>(bits);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        font_ = CreateFontA(-FontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                            DEFAULT_PITCH | FF_SWISS, "Arial");
        if (font_ != nullptr) {
            oldFont_ = SelectObject(dc_, font_);
        }
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(240, 240, 240));
    }
    ~Canvas() {
        if (oldFont_ != nullptr) {
            SelectObject(dc_, oldFont_);
        }
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
        if (oldBitmap_ != nullptr) {
            SelectObject(dc_, oldBitmap_);
        }
        if (bitmap_ != nullptr) {
            DeleteObject(bitmap_);
        }
        if (dc_ != nullptr) {
            DeleteDC(dc_);
        }
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Ready() const { return bits_ != nullptr; }
    int LineBytes() const { return width_ * 4; }
    uint8_t* Pixel(int x, int y) {
        return bits_ + static_cast<size_t>(y) * LineBytes() + static_cast<size_t>(x) * 4;
    }
    void Fill(uint8_t grey) {
        std::memset(bits_, grey, static_cast<size_t>(LineBytes()) * height_);
    }
    void Text(int x, int y, const std::string& s) {
        TextOutA(dc_, x, y, s.c_str(), static_cast<int>(s.size()));
    }
    void Paragraph(int x, int y, int width, const std::string& s) {
        RECT r = {x, y, x + width, height_};
        DrawTextA(dc_, s.c_str(), static_cast<int>(s.size()), &r, DT_LEFT | DT_WORDBREAK);
    }
    bool Write(const std::string& path) {
        GdiFlush();
        return WriteBmp(path, bits_, width_, height_, LineBytes());
    }

  private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    uint8_t* bits_ = nullptr;
};

const uint8_t* SourcePixel(const Panel& p, const standin::ClipFormat& clip, int x, int y) {
    return p.pixels + static_cast<size_t>(y) * clip.LineBytes + static_cast<size_t>(x) * 4;
}

// Each target pixel the mean of the Reduction x Reduction source pixels it covers.
void DrawReduced(Canvas& c, int left, int top, const Panel& p, const standin::ClipFormat& clip) {
    for (int y = 0; y < clip.Height / Reduction; ++y) {
        for (int x = 0; x < clip.Width / Reduction; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < Reduction; ++dy) {
                for (int dx = 0; dx < Reduction; ++dx) {
                    const uint8_t* s = SourcePixel(p, clip, x * Reduction + dx, y * Reduction + dy);
                    for (int k = 0; k < 3; ++k) {
                        sum[k] += s[k];
                    }
                }
            }
            uint8_t* t = c.Pixel(left + x, top + y);
            for (int k = 0; k < 3; ++k) {
                t[k] = static_cast<uint8_t>(sum[k] / (Reduction * Reduction));
            }
        }
    }
}

// Each source pixel of the detail as an Enlargement x Enlargement block.
void DrawEnlarged(Canvas& c, int left, int top, const Panel& p, const standin::ClipFormat& clip,
                  int fromX, int fromY, int width, int height) {
    for (int y = 0; y < height * Enlargement; ++y) {
        for (int x = 0; x < width * Enlargement; ++x) {
            const uint8_t* s =
                SourcePixel(p, clip, fromX + x / Enlargement, fromY + y / Enlargement);
            std::memcpy(c.Pixel(left + x, top + y), s, 3);
        }
    }
}

}  // namespace

bool WriteSideBySide(const std::string& path, const standin::ClipFormat& clip,
                     const std::vector<Panel>& panels, const std::vector<std::string>& caption) {
    const int panelWidth = clip.Width / Reduction;
    const int panelHeight = clip.Height / Reduction;
    if (panels.empty() || panelWidth < 1 || panelHeight < 1) {
        return false;
    }
    // The detail: the lower left of the test card, with its fine checkerboard
    // and grid lines, where the blur shows best.
    const int detailWidth = panelWidth / Enlargement;
    const int detailHeight = panelHeight / Enlargement;
    const int detailX = std::clamp(clip.Width / 5 - detailWidth / 2, 0, clip.Width - detailWidth);
    const int detailY =
        std::clamp(clip.Height * 3 / 4 - detailHeight / 2, 0, clip.Height - detailHeight);

    const int count = static_cast<int>(panels.size());
    const int width = count * panelWidth + (count + 1) * Margin;
    const int detailTop = Margin + TitleHeight + panelHeight + Margin + TitleHeight;
    const int captionTop = detailTop + detailHeight * Enlargement + Margin;
    const int height = captionTop + static_cast<int>(caption.size()) * CaptionLineHeight + Margin;
    Canvas c(width, height);
    if (!c.Ready()) {
        return false;
    }
    c.Fill(0x28);
    for (int i = 0; i < count; ++i) {
        const int left = Margin + i * (panelWidth + Margin);
        c.Text(left, Margin, panels[i].title);
        DrawReduced(c, left, Margin + TitleHeight, panels[i], clip);
        c.Text(left, detailTop - TitleHeight,
               "detail, enlarged " + std::to_string(Enlargement) + "x");
        DrawEnlarged(c, left, detailTop, panels[i], clip, detailX, detailY, detailWidth,
                     detailHeight);
    }
    for (size_t i = 0; i < caption.size(); ++i) {
        c.Paragraph(Margin, captionTop + static_cast<int>(i) * CaptionLineHeight,
                    width - 2 * Margin, caption[i]);
    }
    return c.Write(path);
}

}  // namespace demo
