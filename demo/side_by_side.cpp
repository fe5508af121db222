/*
 * Composes one picture from several views of the same frame and writes it as a BMP.
 * WriteSideBySide works out the layout from the clip's size, measures the wrapped caption to learn
 * the height, and only then has the Canvas allocate its bitmap. After that GDI draws the text
 * while DrawReduced and DrawEnlarged write pixels straight into the same memory. The order
 * matters: measuring needs only the device context, but filling, drawing and writing need a
 * successful Allocate.
 */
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

// A top-down 32-bit picture that GDI can draw text on; the text can be
// measured before the picture is made. Every handle is released when it goes.
class Canvas {
  public:
    // Sets up the device context and font only, which is enough to measure text. Without a context
    // the object stays empty and Allocate reports the failure; without the font, text is drawn in
    // the context's default one.
    explicit Canvas(int width) : width_(width) {
        dc_ = CreateCompatibleDC(nullptr);
        if (dc_ == nullptr) {
            return;
        }
        font_ = CreateFontA(-FontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                            DEFAULT_PITCH | FF_SWISS, "Arial");
        if (font_ != nullptr) {
            oldFont_ = SelectObject(dc_, font_);
        }
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(240, 240, 240));
    }
    // Makes the picture, once.
    bool Allocate(int height) {
        // A second call is refused, since it would lose the handle of the first bitmap and leave
        // bits_ pointing into it.
        if (dc_ == nullptr || bitmap_ != nullptr) {
            return false;
        }
        height_ = height;
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height;  // negative: rows top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap_ == nullptr) {
            return false;
        }
        // The memory belongs to the bitmap: bits_ is valid until DeleteObject and is not freed by
        // itself.
        bits_ = static_cast<uint8_t*>(bits);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        return true;
    }
    ~Canvas() {
        // Font and bitmap are deselected before they are deleted, because GDI objects must not be
        // deleted while selected into a context; the context itself goes last.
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

    // Rows of a 32-bit DIB need no padding, as 4 bytes a pixel already meet its 4-byte row
    // alignment.
    int LineBytes() const { return width_ * 4; }
    // No bounds are checked: x and y must lie inside the picture, and Allocate must have
    // succeeded.
    uint8_t* Pixel(int x, int y) {
        return bits_ + static_cast<size_t>(y) * LineBytes() + static_cast<size_t>(x) * 4;
    }
    void Fill(uint8_t grey) {
        std::memset(bits_, grey, static_cast<size_t>(LineBytes()) * height_);
    }
    // One line, cut short with "..." where it would pass width.
    void Text(int x, int y, int width, const std::string& s) {
        RECT r = {x, y, x + width, y + TitleHeight};
        // DT_NOPREFIX keeps an "&" in the text as it is; otherwise GDI would drop it and underline
        // the next character.
        DrawTextA(dc_, s.c_str(), static_cast<int>(s.size()), &r,
                  DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    // Wrapped at width; the height it takes (also before Allocate).
    int Paragraph(int x, int y, int width, const std::string& s, bool draw = true) {
        RECT r = {x, y, x + width, y + 1};
        // DT_CALCRECT makes DrawTextA measure without drawing, which is why this works before
        // there is a bitmap.
        const UINT format = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | (draw ? 0 : DT_CALCRECT);
        if (draw) {
            // Drawing is clipped to the rectangle, so its bottom moves from one pixel below y to
            // the end of the picture.
            r.bottom = height_;
        }
        const int h = DrawTextA(dc_, s.c_str(), static_cast<int>(s.size()), &r, format);
        // The same minimum holds for measuring and drawing, so both passes add up to the same
        // height; an empty line still takes 26 pixels.
        return std::max(h, CaptionLineHeight);
    }
    bool Write(const std::string& path) {
        // GDI may batch its drawing calls; the flush makes sure the text is in the memory before
        // it is read directly.
        GdiFlush();
        return WriteBmp(path, bits_, width_, height_, LineBytes());
    }

  private:
    int width_;
    int height_ = 0;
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
    // Both sizes are rounded down, so source pixels left over at the right and bottom are not
    // shown: a width of 1280 gives 426 columns, which cover 1278.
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
            // Source and canvas both keep B, G, R in this order, so the channels need no swapping;
            // the fourth byte is left as Fill set it.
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
            // The integer division repeats each source pixel: with Enlargement 2, x = 0 and 1 both
            // read column fromX, 2 and 3 the next.
            const uint8_t* s =
                SourcePixel(p, clip, fromX + x / Enlargement, fromY + y / Enlargement);
            std::memcpy(c.Pixel(left + x, top + y), s, 3);
        }
    }
}

}  // namespace

bool WriteSideBySide(const std::string& path, const standin::ClipFormat& clip,
                     const std::vector<Panel>& panels, const std::vector<std::string>& caption) {
    // For a 1920 x 1080 clip a panel is 640 x 360 and the detail 320 x 180 source pixels, which
    // fills 640 x 360 again when enlarged.
    const int panelWidth = clip.Width / Reduction;
    const int panelHeight = clip.Height / Reduction;
    if (panels.empty() || panelWidth < 1 || panelHeight < 1) {
        return false;
    }
    // The detail: the lower left of the test card, with its fine checkerboard
    // and grid lines, where the blur shows best.
    const int detailWidth = panelWidth / Enlargement;
    const int detailHeight = panelHeight / Enlargement;
    // Centred on a fifth of the width and three quarters of the height, then clamped so that the
    // detail stays inside the clip: at 1920 x 1080 it starts at (224, 720).
    const int detailX = std::clamp(clip.Width / 5 - detailWidth / 2, 0, clip.Width - detailWidth);
    const int detailY =
        std::clamp(clip.Height * 3 / 4 - detailHeight / 2, 0, clip.Height - detailHeight);

    const int count = static_cast<int>(panels.size());
    // A margin stands before, between and after the panels: three of 640 pixels give 3 * 640 + 4 *
    // 16 = 1984.
    const int width = count * panelWidth + (count + 1) * Margin;
    const int textWidth = width - 2 * Margin;
    const int detailTop = Margin + TitleHeight + panelHeight + Margin + TitleHeight;
    const int captionTop = detailTop + detailHeight * Enlargement + Margin;
    Canvas c(width);
    int captionHeight = 0;
    for (const std::string& line : caption) {
        // Must use the same width and lines as the drawing pass at the end, or the caption would
        // not fit the height allocated for it.
        captionHeight += c.Paragraph(0, 0, textWidth, line, false);
    }
    if (!c.Allocate(captionTop + captionHeight + Margin)) {
        return false;
    }
    c.Fill(0x28);
    for (int i = 0; i < count; ++i) {
        const int left = Margin + i * (panelWidth + Margin);
        c.Text(left, Margin, panelWidth, panels[i].title);
        DrawReduced(c, left, Margin + TitleHeight, panels[i], clip);
        c.Text(left, detailTop - TitleHeight, panelWidth,
               "detail, enlarged " + std::to_string(Enlargement) + "x");
        DrawEnlarged(c, left, detailTop, panels[i], clip, detailX, detailY, detailWidth,
                     detailHeight);
    }
    int y = captionTop;
    for (const std::string& line : caption) {
        y += c.Paragraph(Margin, y, textWidth, line);
    }
    return c.Write(path);
}

}  // namespace demo
