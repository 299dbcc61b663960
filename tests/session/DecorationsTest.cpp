// The decoration list and the safe temporary file of built-in borders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "editor/session/Decorations.h"
#include "posix/PrivateTempFolder.h"
#include "image/support/TestPictures.h"

TEST(BorderList, NinetyEntriesInOrder) {
    const std::vector<BorderListEntry>& list = BorderList();
    ASSERT_EQ(list.size(), static_cast<size_t>(kBorderListSize));
    EXPECT_EQ(list[0].text, "无装饰");
    EXPECT_EQ(list[1].text, "自定义框饰");
    EXPECT_EQ(list[2].text, "框饰1");
    EXPECT_EQ(list[4].data, "258");
    EXPECT_EQ(list[5].text, "边框一  101×80");
    EXPECT_EQ(list[5].data, "173");
    EXPECT_EQ(list[89].text, "边框五  352×416");
    EXPECT_EQ(list[89].data, "238");
    ASSERT_NE(FindBorderEntry("边框二  240×320"), nullptr);
    EXPECT_EQ(FindBorderEntry("边框二  240×320")->data, "196");
    EXPECT_EQ(FindBorderEntry("边框一  352×416")->data, "181");
    // The 85 border numbers and 3 ornaments are 165..258 without 250..255, each once.
    std::set<int> numbers;
    for (size_t i = 2; i < list.size(); ++i) numbers.insert(std::atoi(list[i].data.c_str()));
    EXPECT_EQ(numbers.size(), 88u);
    EXPECT_EQ(*numbers.begin(), 165);
    EXPECT_EQ(numbers.count(250), 0u);
}

TEST(BuiltInBorder, TempFileIsPrivateAndNeverFollowsLinks) {
    char name[] = "/tmp/vexlor-tmp-XXXXXX";
    const std::string base = mkdtemp(name);
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    const std::string folder = PrivateTempFolder();
    ASSERT_EQ(folder, base + "/vexlor");
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Garbage bytes write fine and load as a picture without pixels.
    std::unique_ptr<CPicture> bad = LoadBuiltInBorder({'x', 'y'}, folder);
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->IsValid());

    // A link planted as Temp.gif is refused, and its target is not touched.
    const std::string target = base + "/target";
    FILE* f = std::fopen(target.c_str(), "w");
    std::fputs("keep", f);
    std::fclose(f);
    unlink((folder + "/Temp.gif").c_str());
    ASSERT_EQ(symlink(target.c_str(), (folder + "/Temp.gif").c_str()), 0);
    EXPECT_EQ(LoadBuiltInBorder({'G', 'I', 'F'}, folder), nullptr);
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 4);

    // A folder of ours left open to others is tightened before use; one
    // that belongs to someone else is not used.
    chmod(folder.c_str(), 0777);
    EXPECT_EQ(PrivateTempFolder(), folder);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    if (chown(folder.c_str(), 65534, 65534) == 0) {
        EXPECT_NE(PrivateTempFolder(), folder);
    }
    std::system(("rm -rf '" + base + "'").c_str());
    unsetenv("XDG_RUNTIME_DIR");
}
