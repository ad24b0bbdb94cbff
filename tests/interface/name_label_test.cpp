// A body's name over the models: centred on the body, and kept whole on the screen where the
// body stands near a side, as the outer planets do on an upright phone.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "interface/interface_pass.hpp"

namespace {

struct Case {
  const char* name;
  float x, labelWidth;  // on a screen 390 wide, 4 clear of its edges
  float left;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const Case kCases[] = {
    {"InTheMiddle", 195.0f, 80.0f, 155.0f},
    {"NearTheRightEdge", 380.0f, 80.0f, 306.0f},
    {"NearTheLeftEdge", 10.0f, 80.0f, 4.0f},
    // Right on the edge: the name still covers its body's point.
    {"OnTheRightEdge", 390.0f, 80.0f, 310.0f},
    {"OnTheLeftEdge", 0.0f, 80.0f, 0.0f},
    // Off the screen the label goes with its body.
    {"OffTheRight", 420.0f, 80.0f, 380.0f},
    {"OffTheLeft", -30.0f, 80.0f, -70.0f},
    // Wider than the screen: as it was, centred.
    {"WiderThanTheScreen", 195.0f, 500.0f, -55.0f},
};

class NameLabelCase : public ::testing::TestWithParam<Case> {};

TEST_P(NameLabelCase, StaysOnTheScreenOverItsBody) {
  const Case& c = GetParam();
  const float left = interface::nameLabelLeft(c.x, c.labelWidth, 390.0f, 4.0f);
  EXPECT_FLOAT_EQ(left, c.left);
  if (c.x >= 0.0f && c.x <= 390.0f) {
    EXPECT_LE(left, c.x);
    EXPECT_GE(left + c.labelWidth, c.x);
  }
}

INSTANTIATE_TEST_SUITE_P(Screen, NameLabelCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
