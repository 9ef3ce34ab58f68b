// PNG files: saving a buffer opaque and reading compiled-in pictures.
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

}  // namespace
