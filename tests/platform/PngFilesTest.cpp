// PNG files: saving a buffer opaque and reading compiled-in pictures, at 1x and above.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "platform/services/PngFiles.h"

namespace {

TEST(PngFiles, SavesTheBufferAsAnOpaquePicture) {
  TBitmap bitmap(3, 2, 0xFF102030u);
  bitmap.Row(1)[2] = 0x00A0B0C0u;  // a stray alpha byte must not make the picture transparent
  QTemporaryDir folder;
  const std::string path = QDir(folder.path()).filePath("frame.png").toStdString();
  ASSERT_TRUE(SavePng(bitmap, path));
  const QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_FALSE(image.hasAlphaChannel());
  EXPECT_EQ(image.pixel(0, 0), 0xFF102030u);
  EXPECT_EQ(image.pixel(2, 1), 0xFFA0B0C0u);
}

TEST(PngFiles, FailsWhereItCannotWrite) {
  EXPECT_FALSE(SavePng(TBitmap(2, 2), "/nonexistent-folder/frame.png"));
  EXPECT_FALSE(SavePng(TBitmap(), "/tmp/empty.png"));
}

TEST(PngFiles, AMissingAssetLoadsEmpty) {
  const TBitmap bitmap = LoadPngAsset("no-such-picture.png");
  EXPECT_EQ(bitmap.Width, 0);
  EXPECT_TRUE(bitmap.Pixels.empty());
}

// At 1x a picture is its PNG, pixel for pixel; above, it is drawn from its vector source at the
// device's size: finer than the PNG scaled up, where every 2 x 2 block would be of one colour.
TEST(PngFiles, PicturesAbove1xAreDrawnFromTheirVectorSources) {
  for (const char* name : {"fish.png", "tick.png", "globe.png", "tray-about.png"}) {
    SCOPED_TRACE(name);
    const TBitmap png = LoadPngAsset(name);
    const TBitmap unit = LoadPictureAsset(name, {1});
    EXPECT_EQ(unit.Pixels, png.Pixels);
    const TBitmap fine = LoadPictureAsset(name, {2});
    ASSERT_EQ(fine.Width, 2 * png.Width);
    ASSERT_EQ(fine.Height, 2 * png.Height);
    EXPECT_EQ(fine.Scale.Factor, 2);
    int inked = 0, uniform = 0;
    for (int y = 0; y < fine.Height; y += 2)
      for (int x = 0; x < fine.Width; x += 2) {
        const std::uint32_t a = fine.Row(y)[x], b = fine.Row(y)[x + 1], c = fine.Row(y + 1)[x], d = fine.Row(y + 1)[x + 1];
        if ((a | b | c | d) == 0) continue;
        ++inked;
        uniform += a == b && b == c && c == d;
      }
    EXPECT_GT(inked, 0);
    EXPECT_LT(uniform, inked);
    const TBitmap half = LoadPictureAsset(name, {1.5});
    EXPECT_EQ(half.Width, TDeviceScale{1.5}.BufferSize(png.Width));
  }
}

}  // namespace
