// The records other modules and both engines read by layout.
#include "platform/geometry/GLViewCamera.h"
#include "viewengine/buffers/Shapes.h"
#include "viewengine/engine/Records.h"

#include <gtest/gtest.h>

// Colour groups of four floats sit 16 bytes apart up to 64, and shininess is one float at 80, so
// 84 bytes make 21 floats with no padding between them.
TEST(RecordLayout, MaterialIsTwentyOneFloatsInOrder) {
    EXPECT_EQ(sizeof(tagGLVIEW_MATERIAL), 84u);
    EXPECT_EQ(offsetof(tagGLVIEW_MATERIAL, diffuse), 16u);
    EXPECT_EQ(offsetof(tagGLVIEW_MATERIAL, specular), 32u);
    EXPECT_EQ(offsetof(tagGLVIEW_MATERIAL, ambient), 48u);
    EXPECT_EQ(offsetof(tagGLVIEW_MATERIAL, emission), 64u);
    EXPECT_EQ(offsetof(tagGLVIEW_MATERIAL, shininess), 80u);
}

// The lights start 4 bytes into the block, after its size, so GLViewLightCount(164) is (164 - 4) /
// 80 = 2. A block holding only the size word, or a negative size, yields 0.
TEST(RecordLayout, LightIsTwentyDwordsAfterTheBlockSize) {
    EXPECT_EQ(sizeof(tagGLVIEW_LIGHT), 80u);
    EXPECT_EQ(offsetof(tagGLVIEW_LIGHT, diffuse), 8u);
    EXPECT_EQ(offsetof(tagGLVIEW_LIGHT, position), 56u);
    EXPECT_EQ(offsetof(tagGLVIEW_LIGHT, direction), 68u);
    EXPECT_EQ(offsetof(tagGLVIEW_LIGHTS, lights), 4u);
    EXPECT_EQ(GLViewLightCount(164), 2);
    EXPECT_EQ(GLViewLightCount(4), 0);
    EXPECT_EQ(GLViewLightCount(-80), 0);
}

// 88 bytes make 22 four-byte fields, so any padding would shift the viewport, projection and ortho
// box offsets checked here.
TEST(RecordLayout, CameraIsTwentyTwoDwords) {
    EXPECT_EQ(sizeof(tagGLVIEW_CAMERA), 88u);
    EXPECT_EQ(offsetof(tagGLVIEW_CAMERA, zNear), 36u);
    EXPECT_EQ(offsetof(tagGLVIEW_CAMERA, viewport), 44u);
    EXPECT_EQ(offsetof(tagGLVIEW_CAMERA, projection), 60u);
    EXPECT_EQ(offsetof(tagGLVIEW_CAMERA, orthoLeft), 72u);
}

TEST(RecordLayout, ArrowIsFortyEightBytes) {
    EXPECT_EQ(sizeof(tagGLVIEW_ARROW), 48u);
    EXPECT_EQ(offsetof(tagGLVIEW_ARROW, headAngle), 40u);
}
