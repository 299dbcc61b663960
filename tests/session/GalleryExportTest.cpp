// SPDX-License-Identifier: MIT
// The strip over real files, and export by extension with the mended
// failure handling.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "gallery/FileType.h"
#include "gallery/FolderScan.h"
#include "gallery/Thumbnail.h"
#include "image/support/ExifFixtures.h"
#include "image/support/ScratchFolder.h"
#include "image/support/TestPictures.h"
#include "session/EditingSession.h"

namespace {

// Runs folder scanning, the thumbnail strip, picture loading and wallpaper export against real
// files in a scratch folder. The tests write small pictures or junk text there and point the
// scanner, the thumbnail maker or an EditingSession at them. Thumbnails are made by workers, so a
// test calls WaitForThumbnails after opening a folder or turning to a page whose slots it reads.
// Export tests start editing a pattern picture, export it by path and filter, then load the
// written file again to check its format, size, depth or pixels.
class TempFolder : public ScratchFolder {
public:
    void WriteBmp(const std::string& name, int w, int h, int bpp = 24) const {
        CPicture pic;
        MakePatternPicture(pic, w, h, bpp);
        // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper:
        // the calling test is marked failed but runs on.
        ASSERT_TRUE(pic.Save((path + name).c_str(), kFormatBmp)) << pic.LastError();
    }
};

// Same size and the same colour at every pixel.
testing::AssertionResult SamePixelsAs(const CPicture& a, const CPicture& b) {
    // Sizes are compared first because the loop reads b at a's coordinates, which must lie inside
    // both pictures.
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return testing::AssertionFailure() << "sizes differ";
    for (uint32_t y = 0; y < a.GetHeight(); ++y)
        for (uint32_t x = 0; x < a.GetWidth(); ++x)
            if (a.GetPixelColor(x, y, false) != b.GetPixelColor(x, y, false))
                return testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
    return testing::AssertionSuccess();
}

// True for a folder as well as a file; any failure of stat counts as absent.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Records the last button states the session reported. Both start true, so a test that expects
// false on an empty folder also proves that the session made the call.
struct PageButtons : SessionView {
    bool previous = true, next = true;
    void EnablePageButtons(bool p, bool n) override {
        previous = p;
        next = n;
    }
};

}  // namespace

TEST(FileType, ByExtension) {
    // Only the last extension of the last path part counts: "/shots.jpg/readme" has none and
    // "a.jpg.txt" ends in txt, so both give ERR. JPEG folds into JPG, while HEIF and HEIC stay
    // distinct.
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"a.jpg", "JPG"},       {"b.JPEG", "JPG"},    {"photo.JpEg", "JPG"},
        {"c.Bmp", "BMP"},       {"d.gif", "ERR"},     {"photo.jpe", "ERR"},
        {"photo.jfif", "ERR"},  {"photo", "ERR"},     {"/shots.jpg/readme", "ERR"},
        {"/x/相片.jpg", "JPG"}, {"a.jpg.txt", "ERR"}, {"", "ERR"},
        {"e.png", "PNG"},       {"E.PnG", "PNG"},     {"e.apng", "ERR"},
        {"e.png.bak", "ERR"},   {"IMG_0001.HEIC", "HEIC"}, {"x.heif", "HEIF"},
        {"web.avif", "AVIF"},   {"web.WebP", "WEBP"},   {"x.heics", "ERR"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetFileType(c.path), c.type) << c.path;
}

TEST(Gallery, ScanListsOnlyPictureFiles) {
    TempFolder dir;
    dir.WriteText("a.jpg", "x");
    dir.WriteText("b.JPEG", "x");
    dir.WriteBmp("c.Bmp", 3, 2);
    dir.WriteText("d.gif", "x");
    dir.WriteText("e.png", "x");
    dir.WriteText("f.txt", "x");
    // A folder with a picture's name must not be listed. The other entries mostly hold just "x",
    // so the scan has to go by name and not by content.
    mkdir((dir.path + "g.jpg").c_str(), 0700);
    dir.WriteText("h.PNG", "x");
    // Phones' own formats are listed too (read, never written).
    dir.WriteText("i.heic", "x");
    dir.WriteText("j.webp", "x");
    std::vector<std::string> paths = ScanFolder(dir.path, NaturalLess);
    // Sorting by bytes makes the checks below independent of the scan's own order. Of ten entries,
    // d.gif, f.txt and the folder g.jpg drop out, leaving seven.
    std::sort(paths.begin(), paths.end());
    ASSERT_EQ(paths.size(), 7u);
    EXPECT_EQ(paths[0], dir.path + "a.jpg");
    EXPECT_EQ(paths[1], dir.path + "b.JPEG");
    EXPECT_EQ(paths[2], dir.path + "c.Bmp");
    EXPECT_EQ(paths[3], dir.path + "e.png");
    EXPECT_EQ(paths[4], dir.path + "h.PNG");
    EXPECT_EQ(paths[5], dir.path + "i.heic");
    EXPECT_EQ(paths[6], dir.path + "j.webp");
    EXPECT_TRUE(ScanFolder(dir.path + "missing/", NaturalLess).empty());
    EXPECT_EQ(WithTrailingSeparator("/"), "/");
    EXPECT_EQ(WithTrailingSeparator("/a"), "/a/");
}

TEST(Gallery, PagingOverZeroSixAndSevenEntries) {
    // The strip shows six slots a page: 0 leaves it empty, 6 fills it exactly with no next page,
    // and 7 puts one entry on a second page.
    for (int n : {0, 6, 7}) {
        TempFolder dir;
        for (int i = 0; i < n; ++i) dir.WriteBmp("p" + std::to_string(i) + ".bmp", 3, 2);
        // The view outlives the session: a worker may still report to it
        // until the session has stopped them.
        PageButtons view;
        EditingSession s;
        s.SetView(&view);
        // The trailing separator is cut off here so that the Folder() check shows the session
        // putting it back.
        s.OpenFolder(dir.path.substr(0, dir.path.size() - 1));
        s.WaitForThumbnails();
        EXPECT_EQ(s.Folder(), dir.path);
        EXPECT_EQ(s.PathList().size(), static_cast<size_t>(n));
        EXPECT_FALSE(view.previous);
        EXPECT_EQ(view.next, n == 7) << n;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Thumb(i) != nullptr, i < n) << n;
        if (n == 7) {
            s.NextPage();
            s.WaitForThumbnails();
            EXPECT_TRUE(view.previous);
            EXPECT_FALSE(view.next);
            EXPECT_NE(s.Thumb(0), nullptr);
            // The second page holds only the seventh entry, so slot 1 must be empty and not still
            // show a picture from the first page.
            EXPECT_EQ(s.Thumb(1), nullptr);
            s.PreviousPage();
            EXPECT_EQ(s.Page(), 0);
        }
    }
}

TEST(Gallery, ThumbnailSizesAndClick) {
    TempFolder dir;
    dir.WriteBmp("wide.bmp", 300, 200);
    dir.WriteBmp("tall.bmp", 200, 300, 8);
    dir.WriteBmp("small.bmp", 50, 50);
    dir.WriteText("broken.bmp", "not a picture");
    EditingSession s;
    s.ApplyScreenSize(128, 128);
    s.OpenFolder(dir.path);
    s.WaitForThumbnails();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(s.Thumb(i), nullptr);
        // Slots are matched by file name, so the size checks hold whatever order the strip uses.
        const std::string name = s.PathList()[i].substr(dir.path.size());
        const CPicture& t = *s.Thumb(i);
        if (name == "wide.bmp") {
            // Width and height are packed into one number, width * 1000 + height. 300 x 200 is
            // fitted to a side of 100: 200 * 100 / 300 is 66 after truncation, giving 100066. The
            // tall picture gives 66100, and the 50 x 50 one is enlarged to 100 x 100.
            EXPECT_EQ(t.GetWidth() * 1000 + t.GetHeight(), 100066u);
        }
        if (name == "tall.bmp") {
            EXPECT_EQ(t.GetWidth() * 1000 + t.GetHeight(), 66100u);
        }
        if (name == "small.bmp") {
            EXPECT_EQ(t.GetWidth() * 1000 + t.GetHeight(), 100100u);
        }
        if (name == "broken.bmp") {
            // An unreadable file still fills its slot, with a picture that is not valid; a null
            // slot means there is no entry.
            EXPECT_FALSE(t.IsValid());
        }
    }

    // Releases on the strip's far edge or in a gap load nothing but reset the border offsets.
    s.SetBorder(std::make_unique<CPicture>());
    const Point inFrame{s.Frame().left + 10, s.Frame().top + 10};
    s.RightButtonDown(inFrame);
    // Moving 7 pixels left gives an offset of +7. It has to be nonzero here, or the later check
    // for 0 would prove nothing.
    s.MouseMove(Point{inFrame.x - 7, inFrame.y});
    s.EndDrags();
    ASSERT_EQ(s.BorderOffsetX(), 7);
    s.SetBorder(nullptr);
    s.SelectThumbnail(Point{648, 50});
    s.SelectThumbnail(Point{120, 50});
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_EQ(s.BorderOffsetX(), 0);

    // A release loads a slot only after a press on the same slot.
    s.SelectThumbnail(Point{20, 20});
    EXPECT_FALSE(s.IsLoaded());
    s.LeftButtonDown(Point{20, 20});
    // Pressed on slot 0 but released on slot 1, so nothing loads.
    s.SelectThumbnail(Point{125, 20});
    EXPECT_FALSE(s.IsLoaded());
    // Slot 0 holds broken.bmp (names in order): nothing to load.
    s.LeftButtonDown(Point{20, 20});
    s.SelectThumbnail(Point{20, 20});
    EXPECT_FALSE(s.IsLoaded());
    // Slot 1 is small.bmp, the first readable picture in name order.
    s.LeftButtonDown(Point{125, 20});
    s.SelectThumbnail(Point{125, 20});
    EXPECT_TRUE(s.IsLoaded());
    EXPECT_EQ(s.Zoom(), 100);
    EXPECT_FALSE(s.CanUndo());

    s.UpdateHotThumb(Point{240, 30});
    EXPECT_EQ(s.HotThumb(), 2);
    s.UpdateHotThumb(Point{240, 300});  // leaving the strip keeps the index
    EXPECT_EQ(s.HotThumb(), 2);
}

TEST(Gallery, PngFilesGetTheSameThumbnailsAndLoadAsBmpFiles) {
    TempFolder dir;
    CPicture pic;
    MakePatternPicture(pic, 300, 200, 24);
    ASSERT_TRUE(pic.Save((dir.path + "same.bmp").c_str(), kFormatBmp));
    ASSERT_TRUE(pic.Save((dir.path + "same.PNG").c_str(), kFormatPng));
    dir.WriteText("broken.png", "not a picture");
    EditingSession s;
    s.ApplyScreenSize(128, 128);
    s.OpenFolder(dir.path);
    s.WaitForThumbnails();
    ASSERT_EQ(s.PathList().size(), 3u);
    // Both start null, so the assertion after the loop catches a name that was not found before
    // either pointer is used. The session owns the thumbnails.
    const CPicture* thumbs[2] = {};
    for (int i = 0; i < 3; ++i) {
        const std::string name = s.PathList()[i].substr(dir.path.size());
        ASSERT_NE(s.Thumb(i), nullptr) << name;
        if (name == "broken.png") {
            EXPECT_FALSE(s.Thumb(i)->IsValid());
        }
        if (name == "same.bmp") thumbs[0] = s.Thumb(i);
        if (name == "same.PNG") thumbs[1] = s.Thumb(i);
    }
    ASSERT_TRUE(thumbs[0] && thumbs[1]);
    EXPECT_EQ(thumbs[1]->GetWidth(), 100u);
    EXPECT_EQ(thumbs[1]->GetHeight(), 66u);
    EXPECT_TRUE(SamePixelsAs(*thumbs[0], *thumbs[1]));

    // Two sessions with the same screen size, so both files go through the same fitting and the
    // working pictures can be compared pixel by pixel.
    EditingSession a, b;
    a.ApplyScreenSize(176, 208);
    b.ApplyScreenSize(176, 208);
    a.LoadPicture(dir.path + "same.bmp");
    b.LoadPicture(dir.path + "same.PNG");
    ASSERT_TRUE(b.Current() && b.Current()->IsValid());
    EXPECT_EQ(b.Current()->GetType(), static_cast<uint32_t>(kFormatPng));
    EXPECT_TRUE(SamePixelsAs(*a.Current(), *b.Current()));
}

TEST(Gallery, CancelledPickerKeepsFolder) {
    TempFolder dir;
    dir.WriteBmp("a.bmp", 3, 2);
    EditingSession s;
    s.OpenFolder(dir.path);
    s.WaitForThumbnails();
    // An empty path is what a cancelled picker hands over; folder, list and finished thumbnails
    // must all survive it.
    s.OpenFolder("");
    EXPECT_EQ(s.Folder(), dir.path);
    EXPECT_EQ(s.PathList().size(), 1u);
    EXPECT_NE(s.Thumb(0), nullptr);
}

TEST(Export, ByExtensionWithMendedFailures) {
    TempFolder dir;
    EditingSession s;
    s.ApplyScreenSize(352, 416);  // the frame is drawn smaller; the file is not
    EditingSession::ExportResult r = s.ExportWallpaper(dir.path + "x.jpg", "jpg");
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.message.Text(), "图像编辑区是空的,不能导出壁纸!");

    auto pic = std::make_unique<CPicture>();
    MakePatternPicture(*pic, 500, 500, 24);
    s.BeginEditing(std::move(pic));

    // An extension in the name decides the format and beats the filter: "b.bmp" with filter "jpg"
    // is written as BMP. The filter is used, and its extension appended, only when the name has
    // none.
    const struct {
        const char* name;
        const char* filter;
        const char* written;
        uint32_t type;
    } cases[] = {
        {"a.JpEg", "jpg", "a.JpEg", kFormatJpeg},  {"b.bmp", "jpg", "b.bmp", kFormatBmp},
        {"noext", "bmp", "noext.bmp", kFormatBmp}, {"noext2", "jpg", "noext2.jpg", kFormatJpeg},
        {"c.PnG", "jpg", "c.PnG", kFormatPng},     {"noext3", "png", "noext3.png", kFormatPng},
    };
    for (const auto& c : cases) {
        r = s.ExportWallpaper(dir.path + c.name, c.filter);
        EXPECT_TRUE(r.written) << c.name << ": " << r.message.Text();
        EXPECT_EQ(r.path, dir.path + c.written);
        CPicture back;
        // Loading with the expected type checks the file's real format, not just its name.
        ASSERT_TRUE(back.Load(r.path.c_str(), c.type)) << c.name;
        EXPECT_EQ(back.GetWidth(), 352u);
        EXPECT_EQ(back.GetHeight(), 416u);
    }

    // PNG is lossless: the file holds the preview's very pixels.
    CPicture png;
    ASSERT_TRUE(png.Load((dir.path + "c.PnG").c_str(), kFormatPng));
    s.ComposePreview();
    EXPECT_TRUE(SamePixelsAs(*s.Preview(), png));

    // An extension that cannot be written is refused; the filter does not step in as it does for a
    // name without one.
    r = s.ExportWallpaper(dir.path + "c.gif", "jpg");
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(r.message.empty());
    EXPECT_FALSE(Exists(dir.path + "c.gif"));

    // A failed write says why and leaves nothing behind.
    r = s.ExportWallpaper(dir.path + "missing/d.bmp", "jpg");
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(r.message.empty());
}

TEST(Export, PseudoColourPreviewBecomesTrueColourJpeg) {
    TempFolder dir;
    EditingSession s;
    s.ApplyScreenSize(128, 128);
    auto pic = std::make_unique<CPicture>();
    MakePatternPicture(*pic, 200, 200, 24);
    s.BeginEditing(std::move(pic));
    s.ApplyEffect([](CPicture& p) {
        p.GrayScale();
        p.HuePalette(1.0f);
    });
    // The picture must have a palette at this point, or the 24-bit check on the JPEG would not
    // show any conversion.
    ASSERT_EQ(s.Current()->GetBpp(), 8u);
    EditingSession::ExportResult r = s.ExportWallpaper(dir.path + "p.jpg", "jpg");
    ASSERT_TRUE(r.written) << r.message.Text();
    CPicture back;
    ASSERT_TRUE(back.Load(r.path.c_str(), kFormatJpeg));
    EXPECT_EQ(back.GetBpp(), 24u);
    // The BMP keeps the palette picture as it is.
    r = s.ExportWallpaper(dir.path + "p.bmp", "jpg");
    ASSERT_TRUE(r.written);
    // This load replaces the JPEG in back, which then serves as the reference for the PNG
    // comparison below.
    ASSERT_TRUE(back.Load(r.path.c_str(), kFormatBmp));
    EXPECT_EQ(back.GetBpp(), 8u);
    // So does the PNG, as a palette file.
    r = s.ExportWallpaper(dir.path + "p.png", "jpg");
    ASSERT_TRUE(r.written) << r.message.Text();
    CPicture png;
    ASSERT_TRUE(png.Load(r.path.c_str(), kFormatPng));
    EXPECT_EQ(png.GetBpp(), 8u);
    EXPECT_TRUE(SamePixelsAs(back, png));
}

TEST(Export, TwiceWritesIdenticalFiles) {
    TempFolder dir;
    EditingSession s;
    s.ApplyScreenSize(101, 80);
    auto pic = std::make_unique<CPicture>();
    MakePatternPicture(*pic, 300, 300, 24);
    s.BeginEditing(std::move(pic));
    s.ExportWallpaper(dir.path + "1.jpg", "jpg");
    s.ExportWallpaper(dir.path + "2.jpg", "jpg");
    std::ifstream a(dir.path + "1.jpg", std::ios::binary), b(dir.path + "2.jpg", std::ios::binary);
    // The extra parentheses keep the line from being parsed as a function declaration.
    const std::string sa((std::istreambuf_iterator<char>(a)), {}), sb((std::istreambuf_iterator<char>(b)), {});
    // Two missing files would both read as empty and compare equal, so emptiness is ruled out
    // first.
    EXPECT_FALSE(sa.empty());
    EXPECT_EQ(sa, sb);
}

TEST(Gallery, CameraPhotosAreUprightInTheStripAndWhenLoaded) {
    TempFolder dir;
    // EXIF orientations run from 1 to 8, and 5 to 8 swap the sides. A thumbnail made without
    // turning those would be tall, 66 x 100, instead of 100 x 66.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const std::string path = dir.path + "o" + std::to_string(orientation) + ".jpg";
        exiftest::WriteCameraJpeg(path, orientation);
        auto loaded = LoadGalleryPicture(path);
        EXPECT_TRUE(exiftest::ShowsUpright(*loaded));
        // 48 x 32 upright: the thumbnail is wide.
        auto thumb = MakeThumbnail(path);
        EXPECT_EQ(thumb->GetWidth(), 100u);
        EXPECT_EQ(thumb->GetHeight(), 66u);
    }
}
