// The document as the canvas leaves it after a frame: brought up to date and drawn, its view
// valid, so that a test can tell whether a later call marks the view stale.
#pragma once

#include "imaging/SImage.h"
#include "scene/PqScene.h"

#include <gtest/gtest.h>

inline void DrawView(PqScene& doc)
{
    SImage img;
    ASSERT_EQ(img.Create(4, 4, 0), 1);
    ASSERT_EQ(doc.Update(), 0);
    ASSERT_EQ(doc.Render(img, doc.zpos, 0), 0);
    ASSERT_TRUE(doc.IsViewValid());
}
