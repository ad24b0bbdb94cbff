// A model view zoomed in or out gives the screen its own zoom back when the reader leaves it.
#include <gtest/gtest.h>

#include "support/drive.hpp"

namespace {

using testing_support::drive;

struct Leave {
  const char* scene;
  const char* view;  // the control that opens the model view
  const char* back;  // and the one that leaves it
};

const Leave kLeaves[] = {
    {"smallBodiesF", "/Canvas/smallTHreeDView", "/Canvas/smallBack"},
    {"SolarSystem", "/Canvas/ViewControls/threedView", "/Canvas/picThreeDBack"},
};

TEST(ZoomRestore, LeavingAZoomedModelViewGivesTheScreenItsZoomBack) {
  for (const Leave& l : kLeaves) {
    SCOPED_TRACE(l.scene);
    const auto r = drive(std::string("start ") + l.scene + "\nadd ad_manager\nframe 2\ncamera\n" +
                         "click " + l.view + "\nframe 2\ncamera perspective 14\nframe 2\ncamera\n" +
                         "click " + l.back + "\nframe 2\ncamera\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto& cameras = r.printed("camera");
    ASSERT_EQ(cameras.size(), 3u);
    const float start = cameras[0]["camera"]["fov"];
    EXPECT_FLOAT_EQ(cameras[1]["camera"]["fov"].get<float>(), 14.0f) << "the view keeps its zoom";
    EXPECT_FLOAT_EQ(cameras[2]["camera"]["fov"].get<float>(), start) << "the screen gets its own";
  }
}

}  // namespace
