// The rounded panels and the analog panel's white frame.

#include <gtest/gtest.h>

#include <cmath>

#include "PanelPainting.h"
#include "PixelSurface.h"

using namespace canvas_testing;

namespace {

struct PanelCase {
  const char* name;
  int width, height, corner;
};
// Names an instance in gtest's messages, such as Shape1 145x180.
void PrintTo(const PanelCase& p, std::ostream* os) { *os << p.name << " " << p.width << "x" << p.height; }

// A quarter of the smaller side, rounded down: 113 / 4 = 28, 105 / 4 = 26, 145 / 4 = 36 and 28 / 4
// = 7.
constexpr PanelCase kPanels[] = {{"Shape3", 368, 113, 28}, {"Shape4", 105, 180, 26},
                                 {"Shape1", 145, 180, 36}, {"Shape2", 105, 180, 26},
                                 {"Shape5", 369, 28, 7}};

TEST(PanelCornerSize, IsAQuarterOfTheSmallerSide) {
  for (const PanelCase& p : kPanels) EXPECT_EQ(PanelCornerSize(p.width, p.height), p.corner) << p.name;
  // A side under 4 gives no corner at all.
  EXPECT_EQ(PanelCornerSize(3, 50), 0);
  EXPECT_EQ(PanelCornerSize(0, 50), 0);
}

// Painted with a margin round it, through a canvas at the panel's origin.
class PanelPainted : public ::testing::TestWithParam<PanelCase> {
 protected:
  // The margin round the panel catches any pixel drawn past its edge.
  static constexpr int kMargin = 4;
  // Declared before surface, so it is set first; the surface's size is computed from it.
  const PanelCase panel = GetParam();
  PixelSurface surface{panel.width + 2 * kMargin, panel.height + 2 * kMargin};

  void SetUp() override {
    TCanvas canvas(surface.Context(), kMargin, kMargin, panel.width, panel.height);
    PaintPanel(canvas, panel.width, panel.height);
  }
  // Reads in panel coordinates.
  TColor At(int x, int y) { return surface.At(kMargin + x, kMargin + y); }
};

TEST_P(PanelPainted, IsOutlinedAlongItsOutermostPixels) {
  // m skips the rounded ends: Shape1's corner of 36 gives m = 19, so the top edge is checked from
  // x 19 to 125.
  const int w = panel.width, h = panel.height, m = panel.corner / 2 + 1;
  for (int x = m; x < w - m; ++x) {
    ASSERT_EQ(At(x, 0), kBlack) << "top " << x;
    ASSERT_EQ(At(x, h - 1), kBlack) << "bottom " << x;
  }
  for (int y = m; y < h - m; ++y) {
    ASSERT_EQ(At(0, y), kBlack) << "left " << y;
    ASSERT_EQ(At(w - 1, y), kBlack) << "right " << y;
  }
}

TEST_P(PanelPainted, IsFilledWithThePanelColour) {
  const int w = panel.width, h = panel.height;
  // Only the middle row and column are sampled, just inside the outline.
  for (int x = 1; x < w - 1; ++x) ASSERT_EQ(At(x, h / 2), kPanelColour) << x;
  for (int y = 1; y < h - 1; ++y) ASSERT_EQ(At(w / 2, y), kPanelColour) << y;
}

TEST_P(PanelPainted, LeavesEverythingOutsideItsRectangle) {
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) {
      if (Inside({x, y}, kMargin, kMargin, panel.width, panel.height)) continue;
      ASSERT_EQ(surface.At(x, y), kBackground) << x << "," << y;
    }
}

// Each corner follows a quarter circle of the corner size: well outside it
// the background shows, well inside it the panel colour.
TEST_P(PanelPainted, HasRoundCornersOfItsCornerSize) {
  const int w = panel.width, h = panel.height, c = panel.corner;
  // The corner circle has radius r about (r, r): 18 for Shape1.
  const double r = c / 2.0;
  for (int j = 0; j <= c / 2; ++j)
    for (int i = 0; i <= c / 2; ++i) {
      const double d = std::hypot(i - r, j - r);
      // A band one pixel either side of the circle holds the outline and is not checked.
      if (d > r - 1 && d < r + 1) continue;
      // For Shape1, (0, 0) lies about 25.5 from (18, 18) and must be background, while (18, 18)
      // itself must be panel colour.
      const TColor expected = d >= r + 1 ? kBackground : kPanelColour;
      // Each sample is mirrored into all four corners.
      for (TPoint p : {TPoint{i, j}, TPoint{w - 1 - i, j}, TPoint{i, h - 1 - j}, TPoint{w - 1 - i, h - 1 - j}})
        ASSERT_EQ(At(p.x, p.y), expected) << testing::PrintToString(p) << " d " << d;
    }
  EXPECT_EQ(At(0, 0), kBackground);
  EXPECT_EQ(At(w - 1, h - 1), kBackground);
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelPainted, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Panel, WithoutWidthOrHeightDrawsNothing) {
  // TPoint carries width and height here.
  for (TPoint size : {TPoint{0, 180}, TPoint{145, 0}, TPoint{-5, 20}}) {
    PixelSurface s(50, 50);
    const auto before = s.Snapshot();
    {
      TCanvas canvas(s.Context(), 50, 50);
      PaintPanel(canvas, size.x, size.y);
    }
    EXPECT_TRUE(ChangedPoints(before, s.Snapshot(), 50).empty()) << size.x << "x" << size.y;
  }
}

class AnalogFrame : public ::testing::Test {
 protected:
  // The canvas has no offset, so surface and panel coordinates agree.
  void Paint(int w, int h) {
    TCanvas canvas(surface.Context(), w, h);
    PaintPanel(canvas, w, h);
    DrawAnalogFrame(canvas, w, h);
  }
  PixelSurface surface{160, 220};
};

TEST_F(AnalogFrame, IsAWhiteRoundedRectangleTenPixelsInside) {
  Paint(105, 180);
  // On a 105 x 180 panel the edges lie ten pixels in, at x 10 and 95 and at y 10 and 170, and run
  // straight between arcs of radius 15, so from 25 to 155 and from 25 to 80.
  for (int y = 25; y <= 155; ++y) {
    ASSERT_EQ(surface.At(10, y), kWhite) << "left " << y;
    ASSERT_EQ(surface.At(95, y), kWhite) << "right " << y;
  }
  for (int x = 25; x <= 80; ++x) {
    ASSERT_EQ(surface.At(x, 10), kWhite) << "top " << x;
    ASSERT_EQ(surface.At(x, 170), kWhite) << "bottom " << x;
  }
  int whiteInRow = 0;
  for (int x = 0; x < 105; ++x) whiteInRow += surface.At(x, 90) == kWhite;
  EXPECT_EQ(whiteInRow, 4) << "two edges, two pixels wide";
}

TEST_F(AnalogFrame, HasQuarterCirclesOfRadiusFifteenAtItsCorners) {
  Paint(105, 180);
  // 45 degrees round each corner's centre, and just outside and inside it.
  struct Corner {
    int cx, cy, dx, dy;
  } corners[] = {{25, 25, -1, -1}, {80, 25, 1, -1}, {25, 155, -1, 1}, {80, 155, 1, 1}};
  for (const Corner& c : corners) {
    // Samples the 45-degree point at a distance from the arc's centre toward the panel corner: for
    // (25, 25), 15 / sqrt(2) is about 10.61 and floor(14.39) gives (14, 14); 18 gives (12, 12) and
    // 12 gives (16, 16).
    auto at = [&](double radius) {
      const double s = radius / std::sqrt(2.0);
      return surface.At(int(std::floor(c.cx + c.dx * s)), int(std::floor(c.cy + c.dy * s)));
    };
    EXPECT_EQ(at(15), kWhite) << c.cx << "," << c.cy;
    EXPECT_EQ(at(18), kPanelColour) << c.cx << "," << c.cy << " outside";
    EXPECT_EQ(at(12), kPanelColour) << c.cx << "," << c.cy << " inside";
  }
  EXPECT_EQ(surface.At(52, 90), kPanelColour) << "inside the frame";
}

TEST_F(AnalogFrame, EdgesFollowThePanelButTheRightCornersStayPut) {
  // On 125 x 200 the right edge moves to 115, the bottom one to 190 and the bottom-left arc to
  // centre (25, 175), hence (14, 185); the right arcs keep their centre at x 80, as on a 105-wide
  // panel.
  Paint(125, 200);
  EXPECT_EQ(surface.At(115, 100), kWhite) << "right edge at W - 10";
  EXPECT_EQ(surface.At(95, 100), kPanelColour) << "not at 95";
  EXPECT_EQ(surface.At(100, 10), kWhite) << "top edge to W - 25";
  EXPECT_EQ(surface.At(100, 190), kWhite) << "bottom edge at H - 10";
  EXPECT_EQ(surface.At(14, 185), kWhite) << "bottom-left corner follows H";
  EXPECT_EQ(surface.At(90, 14), kWhite) << "top-right corner at 65..95";
  EXPECT_EQ(surface.At(90, 185), kWhite) << "bottom-right corner at 65..95";
}

}  // namespace
