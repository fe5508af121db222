/*
 * Builds an SVG document by appending text to one stream. The constructor writes the opening tag
 * and a white background, the drawing methods add their elements in call order, and Finished
 * returns the text with the closing tag. Coordinates go through SvgNumber and texts through
 * Escaped, while styles, fills and class names are inserted as given, so callers must pass valid
 * attribute text.
 */
#include "demo/svg_writer.h"

#include <cstdio>

namespace demo {
namespace {

std::string Escaped(const std::string& s) {
    std::string out;
    // A single pass over the input, so the & of an inserted entity is not escaped again.
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string SvgNumber(double v) {
    char b[32];
    // 12.34 becomes 12.3. The C locale must be one with a decimal point, as Polyline puts a comma
    // between x and y.
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

SvgWriter::SvgWriter(int width, int height, int fontSize, const std::string& fontFamily) {
    svg_ << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
         << height << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\""
         << Escaped(fontFamily) << "\" font-size=\"" << fontSize << "\">\n"
         << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"white\"/>\n";
}

void SvgWriter::Line(SvgPoint a, SvgPoint b, const std::string& style) {
    svg_ << "<line x1=\"" << SvgNumber(a.x) << "\" y1=\"" << SvgNumber(a.y) << "\" x2=\""
         << SvgNumber(b.x) << "\" y2=\"" << SvgNumber(b.y) << "\" " << style << "/>\n";
}

void SvgWriter::Polyline(const std::vector<SvgPoint>& points, const std::string& style) {
    // Without fill="none" SVG would fill the area between the points with black.
    svg_ << "<polyline fill=\"none\" " << style << " points=\"";
    for (size_t i = 0; i < points.size(); ++i) {
        svg_ << (i == 0 ? "" : " ") << SvgNumber(points[i].x) << "," << SvgNumber(points[i].y);
    }
    svg_ << "\"/>\n";
}

void SvgWriter::Bar(double x, double y0, double y1, double capHalfWidth, const std::string& style) {
    const std::string left = SvgNumber(x - capHalfWidth);
    const std::string right = SvgNumber(x + capHalfWidth);
    // Upright and caps are one path, and y0 and y1 may come in either order. At x = 50 with a
    // capHalfWidth of 4 the caps run from 46.0 to 54.0.
    svg_ << "<path fill=\"none\" " << style << " d=\"M " << SvgNumber(x) << " " << SvgNumber(y0)
         << " V " << SvgNumber(y1) << " M " << left << " " << SvgNumber(y0) << " H " << right
         << " M " << left << " " << SvgNumber(y1) << " H " << right << "\"/>\n";
}

void SvgWriter::Dot(SvgPoint centre, double radius, const std::string& fill) {
    svg_ << "<circle cx=\"" << SvgNumber(centre.x) << "\" cy=\"" << SvgNumber(centre.y) << "\" r=\""
         << SvgNumber(radius) << "\" fill=\"" << fill << "\"/>\n";
}

void SvgWriter::Square(SvgPoint centre, double side, const std::string& fill) {
    // A rect is placed by its top left corner: centre 50 and side 8 give 46.0.
    svg_ << "<rect x=\"" << SvgNumber(centre.x - side / 2) << "\" y=\""
         << SvgNumber(centre.y - side / 2) << "\" width=\"" << SvgNumber(side) << "\" height=\""
         << SvgNumber(side) << "\" fill=\"" << fill << "\"/>\n";
}

void SvgWriter::Text(SvgPoint at, const std::string& text, const std::string& style) {
    svg_ << "<text x=\"" << SvgNumber(at.x) << "\" y=\"" << SvgNumber(at.y) << "\""
         << (style.empty() ? "" : " ") << style << ">" << Escaped(text) << "</text>\n";
}

void SvgWriter::OpenGroup(const std::string& cls) {
    // Open groups are not counted: each call needs its own CloseGroup before Finished.
    svg_ << "<g class=\"" << cls << "\">\n";
}

void SvgWriter::CloseGroup() {
    svg_ << "</g>\n";
}

std::string SvgWriter::Finished() const {
    // The closing tag goes on a copy, so drawing may go on and Finished may be called again.
    return svg_.str() + "</svg>\n";
}

}  // namespace demo
