// An SVG picture written as text, one element a line, without a library:
// lines, polylines, range bars (paths), dots, squares, texts and groups, in
// picture coordinates.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace demo {

struct SvgPoint {
    double x;
    double y;
};

class SvgWriter {
  public:
    // The whole picture on white; the font family and size are every text's
    // unless it says.
    SvgWriter(int width, int height, int fontSize, const std::string& fontFamily);

    // style: further attributes, as SVG text ("stroke=\"#333\" ...").
    void Line(SvgPoint a, SvgPoint b, const std::string& style);
    void Polyline(const std::vector<SvgPoint>& points, const std::string& style);
    // A vertical bar from y0 to y1 at x, with a cap of capHalfWidth each way
    // at both ends.
    void Bar(double x, double y0, double y1, double capHalfWidth, const std::string& style);
    void Dot(SvgPoint centre, double radius, const std::string& fill);
    void Square(SvgPoint centre, double side, const std::string& fill);
    void Text(SvgPoint at, const std::string& text, const std::string& style);
    void OpenGroup(const std::string& cls);
    void CloseGroup();

    // The picture so far, closed.
    std::string Finished() const;

  private:
    std::ostringstream svg_;
};

// A number as the picture writes it: one decimal.
std::string SvgNumber(double v);

}  // namespace demo
