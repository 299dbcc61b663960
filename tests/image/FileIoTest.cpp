// SPDX-License-Identifier: MIT
// Load, Save, Decode and Encode: dispatch by type code, recognition by
// content, messages, the byte streams, and saves that never damage the file
// they replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "image/Picture.h"
#include "image/support/BmpBytes.h"
#include "image/support/GeometryFixtures.h"
#include "image/support/TestPictures.h"
#include "posix/AtomicFile.h"

namespace {

// Compared as text with EXPECT_STREQ, so these must match the library's wording letter for letter.
const char kUnknownDecode[] = "Decode: Unknown or wrong format";
const char kUnknownEncode[] = "Encode: Unknown format";

// Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
// comparison of size or content.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates an existing file in place, which keeps its mode and any links to it. The stream closes
// when the function returns, so the bytes are on the file before the caller goes on.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The mask drops the file type and keeps the permission bits: 0100640 becomes 0640. A failed stat
// gives 0, which equals none of the modes expected below. Links are followed.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// An 8-bit picture whose palette is not the grey ramp.
void MakeColourPalettePicture(CPicture& pic) { MakePatternPicture(pic, 6, 5, 8); }

// Gives each test a new, empty folder. Comparing Entries() with the exact set of expected names is
// how the tests notice a temporary file that a save left behind.
class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/vexlor-fileio-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_dir = name;
    }
    void TearDown() override {
        // Entries() has finished reading the folder before the first unlink. unlink does not
        // remove directories, so a test that makes one must remove it itself, or the rmdir below
        // fails and the folder stays.
        for (const std::string& entry : Entries()) unlink(Path(entry).c_str());
        rmdir(m_dir.c_str());
    }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        if (DIR* d = opendir(m_dir.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string n = e->d_name;
                // Only the two standard entries are skipped. Other names that begin with a dot are
                // kept, so a hidden temporary file is seen too.
                if (n != "." && n != "..") names.insert(n);
            }
            closedir(d);
        }
        return names;
    }

    // Holds no trailing slash: Path() and StartSave() add their own.
    std::string m_dir;
};

}  // namespace

// ---- Load and Decode ------------------------------------------------------------

TEST_F(FileIo, SavedBmpLoadsBackUnchanged) {
    CPicture pic;
    // Seven one-byte pixels do not fill a multiple of four, so each BMP row carries a padding byte
    // and the round trip covers that as well.
    MakePatternPicture(pic, 7, 5, 8);
    const std::string path = Path("pattern.bmp");
    ASSERT_TRUE(pic.Save(path.c_str(), kFormatBmp)) << pic.LastError();
    // A BMP file opens with a 14-byte file header; the rest has to be exactly the picture's block.
    EXPECT_EQ(ReadAll(path).size(), 14 + pic.GetBlockSize());
    EXPECT_EQ(Entries(), std::set<std::string>{"pattern.bmp"});

    // Once with the type named and once with recognition left to find it; both must end at the
    // same reader.
    for (uint32_t type : {kFormatBmp, kFormatNone}) {
        CPicture back;
        ASSERT_TRUE(back.Load(path.c_str(), type)) << back.LastError();
        EXPECT_EQ(back.GetType(), static_cast<uint32_t>(kFormatBmp));
        EXPECT_EQ(back.GetBpp(), 8u);
        for (uint32_t y = 0; y < 5; ++y)
            for (uint32_t x = 0; x < 7; ++x) ASSERT_EQ(back.GetPixelColor(x, y), pic.GetPixelColor(x, y));
    }
    // A constructor cannot return a result, so IsValid() is what tells whether the load worked.
    CPicture constructed(path.c_str(), kFormatBmp);
    EXPECT_TRUE(constructed.IsValid());
}

TEST_F(FileIo, ContentWinsOverTheName) {
    CPicture pic;
    MakeRedOnBlue(pic);
    const std::string path = Path("really-a-bmp.jpg");
    ASSERT_TRUE(pic.Save(path.c_str(), kFormatBmp));
    CPicture back;
    // The name and the type code both say JPEG while the bytes are BMP. The load must succeed, and
    // GetType() must report what was found rather than what was asked for.
    ASSERT_TRUE(back.Load(path.c_str(), kFormatJpeg)) << back.LastError();
    EXPECT_EQ(back.GetType(), static_cast<uint32_t>(kFormatBmp));
    EXPECT_EQ(back.GetPixelColor(1, 3, false), MakeColor(255, 0, 0));
}

TEST_F(FileIo, PngNamedJpgLoadsThroughRecognition) {
    // 3 x 2, top row red green blue, bottom row white black grey.
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
    png_image image;
    // libpng's simplified interface wants the structure zeroed and the version set before any
    // other use.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_RGB;
    const std::string path = Path("photo.jpg");
    // The first 0 keeps the samples at 8 bits, the second means rows packed without gaps (9 bytes
    // for 3 pixels), and the null is the colour map, which RGB does not have.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb, 0, nullptr));

    CPicture pic;
    ASSERT_TRUE(pic.Load(path.c_str(), kFormatJpeg)) << pic.LastError();
    EXPECT_EQ(pic.GetType(), static_cast<uint32_t>(kFormatPng));
    EXPECT_EQ(pic.GetWidth(), 3u);
    EXPECT_EQ(pic.GetHeight(), 2u);
    // Rows count from the bottom: y = 1 is the top row of this two-row picture, so (0, 1) is the
    // first red pixel and (2, 0) is the grey one that ends the array.
    EXPECT_EQ(pic.GetPixelColor(0, 1, false), MakeColor(255, 0, 0));
    EXPECT_EQ(pic.GetPixelColor(2, 0, false), MakeColor(128, 128, 128));
}

// With no type given, unrecognised content gets the general message. With a type given, that
// type's reader is tried and its message is the one that stays.
TEST_F(FileIo, MessagesOfAFailedLoad) {
    const std::string path = Path("notes.txt");
    WriteAll(path, std::string("These are just some words, no picture at all.\n"));
    struct Case {
        uint32_t type;
        const char* message;  // null: the JPEG reader's own message
    } cases[] = {
        {kFormatNone, kUnknownDecode},
        {kFormatBmp, "Error reading BMP info"},
        {kFormatJpeg, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CPicture pic;
        // The picture holds pixels before the load, so that the checks after the failure have
        // something to lose.
        MakeRedOnBlue(pic);
        EXPECT_FALSE(pic.Load(path.c_str(), c.type));
        if (c.message) {
            EXPECT_STREQ(pic.LastError(), c.message);
        } else {
            // The reader's exact words are left open; they only have to exist and differ from the
            // general message.
            EXPECT_STRNE(pic.LastError(), kUnknownDecode);
            EXPECT_STRNE(pic.LastError(), "");
        }
        // A failed read never touches the pixels.
        ASSERT_TRUE(pic.IsValid());
        EXPECT_EQ(pic.GetWidth(), 6u);
        EXPECT_EQ(pic.GetPixelColor(1, 3, false), MakeColor(255, 0, 0));
    }
    // Built from the same bad file, a new picture has no earlier pixels to keep, so it must be
    // invalid and measure 0 by 0.
    CPicture fresh(path.c_str(), kFormatBmp);
    EXPECT_FALSE(fresh.IsValid());
    EXPECT_EQ(fresh.GetWidth(), 0u);
    EXPECT_EQ(fresh.GetHeight(), 0u);
}

TEST_F(FileIo, UnopenableFilesSayWhyInTheSystemsWords) {
    CPicture pic;
    MakeRedOnBlue(pic);
    const std::string missing = Path("missing.bmp");
    for (uint32_t type : {kFormatNone, kFormatBmp, kFormatJpeg}) {
        // Planted so that a load which failed without setting a message would be caught showing
        // the old one.
        pic.SetLastError("earlier");
        EXPECT_FALSE(pic.Load(missing.c_str(), type));
        EXPECT_STREQ(pic.LastError(), "No such file or directory");
        EXPECT_TRUE(pic.IsValid());
    }
    // On Linux a directory can be opened for reading with fopen and fails only at the first read,
    // so the reason has to be picked up from the read as well as from the open.
    EXPECT_FALSE(pic.Load(m_dir.c_str(), kFormatNone));
    EXPECT_STREQ(pic.LastError(), "Is a directory");
    const std::string noFolder = Path("no/such/folder/x.bmp");
    EXPECT_FALSE(pic.Save(noFolder.c_str(), kFormatBmp));
    EXPECT_STREQ(pic.LastError(), "Save: No such file or directory");
    // 256 letters and the extension make 260 bytes, over the 255 that common Linux file systems
    // allow for one name.
    const std::string longName = Path(std::string(256, 'n') + ".bmp");
    EXPECT_FALSE(pic.Save(longName.c_str(), kFormatBmp));
    EXPECT_STREQ(pic.LastError(), "Save: File name too long");
    // Neither the failed loads nor the failed saves may create anything in the folder.
    EXPECT_TRUE(Entries().empty());
}

TEST(Decode, TypeCodesWithoutReader) {
    CPicture source;
    MakeRedOnBlue(source);
    CMemStream encoded;
    ASSERT_TRUE(source.Encode(encoded, kFormatBmp));
    // The bytes are a valid BMP each time, so the refusal can only come from the type code:
    // recognition must not step in for a code that has no reader.
    for (uint32_t type : {5u, 6u, 10u, 15u, 18u, 0xFFFFFFFFu}) {
        // A new stream for each code starts again at the first byte, whatever the previous attempt
        // read.
        CMemStream stream(encoded.Data().data(), encoded.Data().size());
        CPicture pic;
        EXPECT_FALSE(pic.Decode(stream, type)) << type;
        EXPECT_STREQ(pic.LastError(), kUnknownDecode);
    }
}

TEST(Decode, RecognitionStartsWhereTheStreamStands) {
    CPicture source;
    MakeRedOnBlue(source);
    CMemStream encoded;
    ASSERT_TRUE(source.Encode(encoded, kFormatBmp));
    // Five bytes in front push the BMP to offset 5. A reader that went back to 0 to recognise the
    // content would find these letters and fail.
    std::vector<uint8_t> bytes = {'j', 'u', 'n', 'k', '!'};
    bytes.insert(bytes.end(), encoded.Data().begin(), encoded.Data().end());
    CMemStream stream(bytes.data(), bytes.size());
    ASSERT_TRUE(stream.Seek(5, SEEK_SET));

    CPicture pic;
    // Set before decoding to show that a successful decode, which replaces the pixels, carries
    // these two settings over.
    pic.SetJpegQuality(55);
    pic.SetFrame(2);
    ASSERT_TRUE(pic.Decode(stream, kFormatNone)) << pic.LastError();
    EXPECT_EQ(pic.GetType(), static_cast<uint32_t>(kFormatBmp));
    EXPECT_EQ(pic.GetPixelColor(1, 3, false), MakeColor(255, 0, 0));
    // The reader started from this picture's fields.
    EXPECT_EQ(pic.GetJpegQuality(), 55);
    EXPECT_EQ(pic.GetFrame(), 2);
}

// ---- Encode -----------------------------------------------------------------------

TEST(Encode, ArgumentChecks) {
    CPicture valid;
    MakeRedOnBlue(valid);
    CPicture empty;
    struct Case {
        CPicture* pic;
        bool fileWithoutFile;
        uint32_t type;
        const char* message;
    } cases[] = {
        {&valid, false, kFormatNone, kUnknownEncode},
        {&valid, false, kFormatGif, kUnknownEncode},
        {&valid, false, kFormatTiff, kUnknownEncode},
        {&valid, false, kFormatWmf, kUnknownEncode},
        {&valid, false, 16, kUnknownEncode},
        {&valid, true, kFormatBmp, "null file handler"},
        {&valid, true, kFormatJpeg, "null file handler"},
        {&empty, false, kFormatBmp, "null image!!!"},
        {&empty, false, kFormatJpeg, "null image!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CMemStream memory;
        CFileStream noFile;
        // The two stream classes are different types, so one side is cast to the common base to
        // give the conditional expression a single type.
        CByteStream& stream = c.fileWithoutFile ? static_cast<CByteStream&>(noFile) : memory;
        EXPECT_FALSE(c.pic->Encode(stream, c.type));
        EXPECT_STREQ(c.pic->LastError(), c.message);
        // A refusal must come before the first byte is written. In the cases that use the file
        // stream this holds trivially, as the memory stream takes no part.
        EXPECT_TRUE(memory.Data().empty());
    }
}

// ---- Save -------------------------------------------------------------------------

TEST_F(FileIo, FailedSaveLeavesTheTargetAsItWas) {
    CPicture valid;
    MakeRedOnBlue(valid);
    CPicture palette;
    MakeColourPalettePicture(palette);
    CPicture empty;
    struct Case {
        const char* name;
        CPicture* pic;
        uint32_t type;
        const char* message;  // null: the writer's own
    } cases[] = {
        {"no writer for the type", &valid, kFormatNone, kUnknownEncode},
        {"GIF has no writer", &valid, kFormatGif, kUnknownEncode},
        {"no pixels", &empty, kFormatBmp, "null image!!!"},
        {"JPEG refuses a colour palette", &palette, kFormatJpeg, nullptr},
    };
    const std::string existing = Path("wallpaper.jpg");
    const std::string original = "the user's earlier wallpaper";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that damage done by one cannot be blamed on the next.
        WriteAll(existing, original);
        EXPECT_FALSE(c.pic->Save(existing.c_str(), c.type));
        if (c.message) {
            EXPECT_STREQ(c.pic->LastError(), c.message);
        }
        EXPECT_EQ(ReadAll(existing), original);
        // Here there is no file to preserve; the failed save must not create one, not even an
        // empty one.
        EXPECT_FALSE(c.pic->Save(Path("new.bmp").c_str(), c.type));
        EXPECT_EQ(Entries(), std::set<std::string>{"wallpaper.jpg"});  // no temporary left
    }
    // The pictures themselves are untouched by a failed save.
    EXPECT_EQ(valid.GetPixelColor(1, 3, false), MakeColor(255, 0, 0));
    EXPECT_EQ(palette.GetBpp(), 8u);
}

TEST_F(FileIo, SaveReplacesKeepingModeAndNewFilesFollowTheUmask) {
    CPicture pic;
    MakeRedOnBlue(pic);
    const std::string existing = Path("old.bmp");
    WriteAll(existing, std::string("old content"));
    // chmod ignores the umask, so the file has exactly 0640, a mode the save has to carry over to
    // the new content.
    ASSERT_EQ(chmod(existing.c_str(), 0640), 0);
    ASSERT_TRUE(pic.Save(existing.c_str(), kFormatBmp));
    EXPECT_EQ(ReadAll(existing).size(), 14 + pic.GetBlockSize());
    EXPECT_EQ(ModeOf(existing), 0640u);

    // The umask belongs to the whole process. The results are kept in variables and checked only
    // after it is put back, because a failing ASSERT leaves the function at once and later tests
    // would inherit the changed mask.
    const mode_t before = umask(027);
    const bool saved = pic.Save(Path("new1.bmp").c_str(), kFormatBmp);
    umask(0);
    const bool savedOpen = pic.Save(Path("new2.bmp").c_str(), kFormatBmp);
    umask(before);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(savedOpen);
    // A new file starts from 0666 less the mask: 0666 without 027 is 0640, and with a mask of 0 it
    // stays 0666. A temporary file's private 0600 must not show through.
    EXPECT_EQ(ModeOf(Path("new1.bmp")), 0640u);
    EXPECT_EQ(ModeOf(Path("new2.bmp")), 0666u);
    EXPECT_EQ(Entries(), (std::set<std::string>{"old.bmp", "new1.bmp", "new2.bmp"}));
}

TEST_F(FileIo, SaveThroughALinkWritesTheLinkedFile) {
    CPicture pic;
    MakeRedOnBlue(pic);
    WriteAll(Path("real.bmp"), std::string("old"));
    // The target is relative, so it is resolved from the folder that holds the link, not from the
    // working directory of the test.
    ASSERT_EQ(symlink("real.bmp", Path("link.bmp").c_str()), 0);
    ASSERT_TRUE(pic.Save(Path("link.bmp").c_str(), kFormatBmp));
    struct stat st;
    // lstat looks at the link itself where stat would follow it. A save that renamed its new file
    // over the link's name would leave a regular file here and the old bytes in real.bmp.
    ASSERT_EQ(lstat(Path("link.bmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadAll(Path("real.bmp")).size(), 14 + pic.GetBlockSize());
    EXPECT_EQ(Entries(), (std::set<std::string>{"real.bmp", "link.bmp"}));
}

TEST_F(FileIo, SaveIntoAPipeOrFolderIsRefusedWithoutBlocking) {
    const std::string fifo = Path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0700), 0);
    // The kind of file has to be checked after the link is followed; the link alone does not show
    // that a pipe lies behind it.
    ASSERT_EQ(symlink("pipe", Path("to-pipe.bmp").c_str()), 0);
    CPicture pic;
    MakeRedOnBlue(pic);
    // No reader holds the pipe open: writing to it would block for ever.
    EXPECT_FALSE(pic.Save(fifo.c_str(), kFormatBmp));
    EXPECT_NE(std::string(pic.LastError()).find("not a regular file"), std::string::npos) << pic.LastError();
    EXPECT_FALSE(pic.Save(Path("to-pipe.bmp").c_str(), kFormatBmp));
    EXPECT_FALSE(pic.Save(Path("folder").c_str(), kFormatBmp));
    EXPECT_NE(std::string(pic.LastError()).find("Is a directory"), std::string::npos) << pic.LastError();
    struct stat st;
    // The pipe must still be a pipe, not a regular file that was renamed over it.
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Entries(), (std::set<std::string>{"pipe", "folder", "to-pipe.bmp"}));
    // TearDown only unlinks, which does not work on a directory.
    rmdir(Path("folder").c_str());
}

TEST_F(FileIo, DanglingLinksAreFollowedLikeLiveOnes) {
    CPicture pic;
    MakeRedOnBlue(pic);
    // made.bmp does not exist yet. The save must create it where the link points and leave the
    // link in place.
    ASSERT_EQ(symlink("made.bmp", Path("dangling.bmp").c_str()), 0);
    ASSERT_TRUE(pic.Save(Path("dangling.bmp").c_str(), kFormatBmp)) << pic.LastError();
    struct stat st;
    ASSERT_EQ(lstat(Path("dangling.bmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadAll(Path("made.bmp")).size(), 14 + pic.GetBlockSize());
    EXPECT_EQ(Entries(), (std::set<std::string>{"made.bmp", "dangling.bmp"}));
    // A loop of links is refused.
    ASSERT_EQ(symlink("loop-b", Path("loop-a").c_str()), 0);
    // loop-a leads to loop-b and back, so following them never reaches a file. The system's own
    // reason for this is expected in the message.
    ASSERT_EQ(symlink("loop-a", Path("loop-b").c_str()), 0);
    EXPECT_FALSE(pic.Save(Path("loop-a").c_str(), kFormatBmp));
    EXPECT_STREQ(pic.LastError(), "Save: Too many levels of symbolic links");
}

// A pipe cannot seek back between readers: it is read whole and recognised
// by its content, whatever type the caller guessed.
TEST_F(FileIo, PipesAreReadWholeAndRecognisedByContent) {
    CPicture source;
    MakeRedOnBlue(source);
    CMemStream encoded;
    ASSERT_TRUE(source.Encode(encoded, kFormatBmp));
    for (uint32_t type : {kFormatNone, kFormatJpeg, kFormatBmp}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // Nobody reads yet, so this works only because the small picture fits into the pipe's
        // buffer; a larger one would block here.
        ASSERT_EQ(write(ends[1], encoded.Data().data(), encoded.Data().size()),
                  static_cast<ssize_t>(encoded.Data().size()));
        // Without this the pipe would never report its end, and a load that reads it whole would
        // wait for ever.
        close(ends[1]);
        CPicture pic;
        // The /proc path gives the open pipe a file name, so it goes through the ordinary Load.
        // The read end must stay open until the load is done.
        EXPECT_TRUE(pic.Load(("/proc/self/fd/" + std::to_string(ends[0])).c_str(), type)) << pic.LastError();
        close(ends[0]);
        EXPECT_TRUE(geomtest::SamePixels(source, pic));
    }
}

// Content that names its format gets that reader's own message when it
// fails, not "unknown format".
TEST(Decode, RecognisedContentReportsItsReadersMessage) {
    CPicture source;
    MakeRedOnBlue(source);
    CMemStream jpeg;
    ASSERT_TRUE(source.Encode(jpeg, kFormatJpeg));
    std::vector<uint8_t> bytes = jpeg.Data();
    // Looks for the baseline frame header, FF C0. Two length bytes follow, then the precision: in
    // FF C0 00 11 08 the 08 lies at i + 4 and becomes 12. The loop bound keeps that index inside
    // the data. Were the marker not found, the picture would stay readable and the check below
    // would fail.
    for (size_t i = 0; i + 4 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 4] = 12;  // sample precision
            break;
        }
    }
    CMemStream twelveBit(bytes.data(), bytes.size());
    CPicture pic;
    EXPECT_FALSE(pic.Decode(twelveBit, kFormatNone));
    EXPECT_STREQ(pic.LastError(), "Unsupported JPEG data precision 12");

    // The full 8-byte PNG signature, enough to be recognised, then three of the four bytes of the
    // first chunk's length, so the reader runs out of data.
    const uint8_t cutPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0};
    CMemStream png(cutPng, sizeof cutPng);
    EXPECT_FALSE(pic.Decode(png, kFormatNone));
    EXPECT_STREQ(pic.LastError(), "Read Error");
}

// A broken HEIF or WebP is described in its own format's words whatever its
// name says, from a file and from standard input alike (where the name
// gives no format and the JPEG reader used to speak first).
TEST_F(FileIo, BrokenFilesAreDescribedByTheirContentNotTheirName) {
    // The size field promises 200 bytes after the first eight, but the data ends after 16 in all,
    // right behind the name of the first chunk.
    const std::vector<uint8_t> riffOnly = {'R', 'I', 'F', 'F', 200, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' '};
    // A complete 24-byte ftyp box that names the HEIC brand, then an empty 8-byte free box. The
    // format is recognisable, but there is no box that describes a picture.
    const std::vector<uint8_t> heifOnly = {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0,
                                           'm', 'i', 'f', '1', 'h', 'e', 'i', 'c', 0, 0, 0, 8, 'f', 'r', 'e', 'e'};
    struct Case {
        const std::vector<uint8_t>* bytes;
        const char* name;
        uint32_t type;
        const char* says;
    };
    const Case cases[] = {
        {&heifOnly, "photo.jpg", kFormatJpeg, "HEIF: "}, {&heifOnly, "photo", kFormatNone, "HEIF: "},
        {&heifOnly, "photo.png", kFormatPng, "HEIF: "},  {&riffOnly, "photo.jpg", kFormatJpeg, "WebP: "},
        {&riffOnly, "photo.bmp", kFormatBmp, "WebP: "},
    };
    for (const Case& c : cases) {
        const std::string path = Path(c.name);
        {
            // The unnamed stream is destroyed at the end of this statement, so the file is
            // complete before it is loaded. Opening also empties it, which matters as photo.jpg is
            // used by two cases.
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes->data()),
                                                        static_cast<std::streamsize>(c.bytes->size()));
        }
        CPicture pic;
        EXPECT_FALSE(pic.Load(path.c_str(), c.type));
        // rfind with position 0 tries only the start of the string, so this asks whether the
        // message begins with the format's name.
        EXPECT_EQ(std::string(pic.LastError()).rfind(c.says, 0), 0u) << c.name << ": " << pic.LastError();
        // `vexlor wallpaper - … < file`: standard input is the file itself.
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        CFileStream stream(file);
        CPicture fromInput;
        // JPEG is passed in every case, whatever the file's name suggests, so the content alone
        // can lead to the right message.
        EXPECT_FALSE(fromInput.LoadFrom(stream, kFormatJpeg));
        EXPECT_EQ(std::string(fromInput.LastError()).rfind(c.says, 0), 0u) << c.name << ": " << fromInput.LastError();
        std::fclose(file);
    }
}

// A write that fails says why, as the system tells it: a full disk is not
// a file that went away.
TEST(Encode, FailedWritesSayTheSystemsReason) {
    CPicture picture;
    MakeRedOnBlue(picture);
    for (const uint32_t format : {kFormatPng, kFormatBmp}) {
        // Linux provides /dev/full for this: it opens normally and every write fails with ENOSPC.
        FILE* full = std::fopen("/dev/full", "wb");
        ASSERT_NE(full, nullptr);
        // Unbuffered, so that the write itself meets the full device.
        std::setvbuf(full, nullptr, _IONBF, 0);
        CFileStream stream(full);
        EXPECT_FALSE(picture.Encode(stream, format));
        // Only the system's phrase is looked for, as the text around it is each writer's own.
        EXPECT_NE(std::string(picture.LastError()).find(std::strerror(ENOSPC)), std::string::npos)
            << format << ": " << picture.LastError();
        std::fclose(full);
    }
}

// ---- byte streams -------------------------------------------------------------------

TEST(FileStream, WithoutAFile) {
    CFileStream s;
    uint8_t buffer[4] = {};
    EXPECT_EQ(s.Read(buffer, 1, 4), 0u);
    EXPECT_EQ(s.Write(buffer, 1, 4), 0u);
    EXPECT_FALSE(s.Seek(0, SEEK_SET));
    EXPECT_EQ(s.Tell(), 0);
    EXPECT_EQ(s.Size(), -1);
    EXPECT_FALSE(s.Flush());
    EXPECT_TRUE(s.Eof());
    EXPECT_EQ(s.Error(), -1);
    EXPECT_EQ(s.GetC(), -1);
    EXPECT_FALSE(s.PutC(7));
}

TEST_F(FileIo, FileStreamOverAFile) {
    const std::string path = Path("bytes.bin");
    {
        CFileStream s;
        ASSERT_TRUE(s.Open(path.c_str(), "wb"));
        // The result counts items, not bytes: six bytes in items of two are 3.
        EXPECT_EQ(s.Write("abcdef", 2, 3), 3u);
        EXPECT_TRUE(s.PutC('g'));
        EXPECT_TRUE(s.Flush());
    }  // closed by the stream that opened it
    EXPECT_EQ(ReadAll(path), "abcdefg");

    CFileStream s;
    ASSERT_TRUE(s.Open(path.c_str(), "rb"));
    ASSERT_TRUE(s.Seek(2, SEEK_SET));
    EXPECT_EQ(s.Size(), 7);
    EXPECT_EQ(s.Tell(), 2);  // Size puts the position back
    EXPECT_EQ(s.GetC(), 'c');
    char buffer[6];
    EXPECT_EQ(s.Read(buffer, 3, 2), 1u);  // "def", then only one byte of the next item
    // The incomplete item took the last byte, 'g', with it, so nothing remains even for one-byte
    // items.
    EXPECT_EQ(s.Read(buffer, 1, 2), 0u);
    EXPECT_EQ(s.GetC(), -1);
    EXPECT_TRUE(s.Eof());
    // Reaching the end is not an error; callers can tell the two apart.
    EXPECT_EQ(s.Error(), 0);
    EXPECT_TRUE(s.Close());

    // A file handed over stays open after the stream is closed and gone.
    FILE* f = std::fopen(path.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    {
        CFileStream borrowed(f);
        EXPECT_TRUE(borrowed.PutC('h'));
        EXPECT_TRUE(borrowed.Close());
    }
    // Works only if the borrowed stream left the file open. Append mode puts 'h' and 'i' behind
    // the seven bytes already there.
    EXPECT_EQ(std::fputc('i', f), 'i');
    EXPECT_EQ(std::fclose(f), 0);
    EXPECT_EQ(ReadAll(path), "abcdefghi");
}

TEST(MemStream, ReadWriteSeek) {
    const uint8_t data[] = {1, 2, 3, 4, 5};
    CMemStream s(data, sizeof(data));
    uint16_t pairs[3] = {};
    // Two pairs use four of the five bytes. Unlike the file stream above, the odd byte is not
    // consumed: Tell() stays at 4 and GetC() still finds the 5.
    EXPECT_EQ(s.Read(pairs, 2, 3), 2u);  // whole items only
    EXPECT_EQ(s.Tell(), 4);
    EXPECT_EQ(s.GetC(), 5);
    EXPECT_EQ(s.GetC(), -1);
    EXPECT_TRUE(s.Eof());
    // Six back from the end of five bytes would be position -1, which is refused; five back is
    // exactly the start.
    EXPECT_FALSE(s.Seek(-6, SEEK_END));
    EXPECT_TRUE(s.Seek(-5, SEEK_END));
    EXPECT_EQ(s.Tell(), 0);
    EXPECT_TRUE(s.Seek(3, SEEK_END));  // past the end, like a file
    EXPECT_EQ(s.Read(pairs, 1, 1), 0u);
    // The position is 5 + 3 = 8, so the write fills bytes 5 to 7 with zeros and puts the 9 behind
    // them, for a size of 9.
    EXPECT_TRUE(s.PutC(9));
    EXPECT_EQ(s.Data(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 0, 0, 0, 9}));
    EXPECT_EQ(s.Size(), 9);
    // With a 64-bit size_t the product would wrap round to 2^63 - 3, so the sizes have to be
    // checked before they are multiplied.
    EXPECT_EQ(s.Write(data, SIZE_MAX / 2, 3), 0u);  // overflowing sizes write nothing
    EXPECT_EQ(s.Size(), 9);
}

// ---- saves cut short ------------------------------------------------------------------

namespace {

// Forks a child that saves a 27 MB picture to `target` and returns its pid
// as soon as the child holds a file open in the target's folder (so the
// write is under way), or -1 when the child ended first.
pid_t StartSave(const std::string& folder, const std::string& target, bool namedFilesOnly) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Set in the child only, so the test process keeps its own setting.
        AtomicFile::UseNamedFilesOnly(namedFilesOnly);
        CPicture pic;
        // 3000 rows of 9000 bytes are large enough to keep the write going while the parent looks
        // for it.
        if (pic.Create(3000, 3000, 24)) {
            pic.Clear(0x5A);
            pic.Save(target.c_str(), kFormatBmp);
        }
        // _exit skips the exit handlers and the buffered output inherited from the test program,
        // which would otherwise run or appear twice.
        _exit(0);
    }
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (;;) {
        int status = 0;
        // Checked in each round, or the loop would never end for a child that finished unseen. The
        // child is reaped here, so after -1 the caller must not wait for it again.
        if (waitpid(pid, &status, WNOHANG) == pid) return -1;
        if (DIR* d = opendir(fds.c_str())) {
            bool writing = false;
            while (dirent* e = readdir(d)) {
                char link[4096];
                // readlink adds no terminating zero, so the string is built from the length it
                // returns.
                const ssize_t n = readlink((fds + "/" + e->d_name).c_str(), link, sizeof link - 1);
                // An unnamed file also shows under its folder's path here, so both ways of writing
                // are noticed. The kernel gives resolved paths, so the folder must be passed
                // without symbolic links in it.
                if (n > 0 && std::string(link, n).rfind(folder + "/", 0) == 0) writing = true;
            }
            closedir(d);
            if (writing) return pid;
        }
    }
}

}  // namespace

// However a save is ended, no file but a complete target is left behind:
// SIGKILL cannot be caught, so the bytes go to an unnamed file; where the
// file system refuses those, the named stand-in is removed on the signals
// that can be caught.
TEST_F(FileIo, KilledSavesLeaveNothingBehind) {
    struct Case {
        bool namedFilesOnly;
        int signal;
    } cases[] = {{false, SIGKILL}, {false, SIGTERM}, {true, SIGTERM}, {true, SIGINT}, {true, SIGHUP}};
    // Both BMP headers, 14 and 40 bytes, and the pixels: 3000 * 3 = 9000 bytes a row, already a
    // multiple of four, so there is no padding. In all 27,000,054 bytes.
    const size_t complete = 14 + 40 + 9000u * 3000u;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.namedFilesOnly ? "named, " : "unnamed, ") + strsignal(c.signal));
        const pid_t pid = StartSave(m_dir, Path("out.bmp"), c.namedFilesOnly);
        // Must stop the test here: kill with a pid of -1 would signal every process the user may
        // signal.
        ASSERT_GT(pid, 0);
        kill(pid, c.signal);
        int status = 0;
        // After this the child is gone and the folder can no longer change while it is examined.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        std::set<std::string> left = Entries();
        if (left.count("out.bmp")) {
            // The signal came after the file was in place: it is whole.
            EXPECT_EQ(ReadAll(Path("out.bmp")).size(), complete);
            left.erase("out.bmp");
            unlink(Path("out.bmp").c_str());
        } else {
            // The child must die of the signal itself, so a handler that cleans up has to let the
            // signal take effect afterwards rather than exit normally.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal);
        }
        // The message is built only when the check fails, so begin() is not dereferenced on an
        // empty set.
        EXPECT_TRUE(left.empty()) << *left.begin();
        // Clears the folder so that leftovers of one case do not fail the next.
        for (const std::string& name : left) unlink(Path(name).c_str());
    }
}
