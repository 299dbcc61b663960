// SPDX-License-Identifier: MIT
// The desktop shell's settings file and private folder, the fake shell's
// scripting, and the GBK helpers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/FakeShell.h"
#include "platform/Gbk.h"
#include "platform/QtShell.h"

namespace {

// Before the first write the file does not exist, so both reads must hand back the caller's
// default.
TEST(QtShellSettings, RoundTripInAnIniSection) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtShell shell;
    shell.SetSettingsFile(dir.filePath(QStringLiteral("vexlor/vexlor.ini")));
    EXPECT_EQ(shell.ReadText(QStringLiteral("ParaInfo"), QStringLiteral("InitDir"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_EQ(shell.ReadInt(QStringLiteral("ParaInfo"), QStringLiteral("InitType"), 1101), 1101);
    shell.WriteText(QStringLiteral("ParaInfo"), QStringLiteral("InitDir"), QStringLiteral("/home/用户/图片/"));
    shell.WriteInt(QStringLiteral("ParaInfo"), QStringLiteral("InitType"), 1108);

    // A second shell on the same file has nothing in memory from the first, so the values it reads
    // must have reached the disk.
    QtShell again;
    again.SetSettingsFile(shell.SettingsFile());
    EXPECT_EQ(again.ReadText(QStringLiteral("ParaInfo"), QStringLiteral("InitDir"), QString()),
              QStringLiteral("/home/用户/图片/"));
    EXPECT_EQ(again.ReadInt(QStringLiteral("ParaInfo"), QStringLiteral("InitType"), 0), 1108);
    // Read as raw bytes, because a round trip through the shell alone would pass with any file
    // format.
    QFile f(shell.SettingsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("[ParaInfo]"));
}

TEST(QtShellSettings, DefaultFileIsUnderTheXdgConfigFolder) {
    EXPECT_TRUE(QtShell().SettingsFile().endsWith(QStringLiteral("/vexlor/vexlor.ini")));
}

// Covers four cases for the name: absent, a folder with looser rights, a symbolic link, and a
// plain file. The first two must end as a folder with mode 0700, the last two must be refused.
TEST(PrivateFolder, MadePrivateAndNeverThroughALink) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mine = dir.filePath(QStringLiteral("mine"));
    ASSERT_TRUE(EnsurePrivateFolder(mine));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(mine).constData(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the nine permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A world-readable folder of ours is tightened.
    const QString loose = dir.filePath(QStringLiteral("loose"));
    ASSERT_TRUE(QDir().mkdir(loose));
    ::chmod(QFile::encodeName(loose).constData(), 0755);
    EXPECT_TRUE(EnsurePrivateFolder(loose));
    ::stat(QFile::encodeName(loose).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link planted under the name is refused, as is a plain file.
    const QString link = dir.filePath(QStringLiteral("link"));
    // The link points to the folder just accepted above, so a refusal can only come from the link
    // itself and not from its target.
    ASSERT_EQ(::symlink(QFile::encodeName(mine).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_FALSE(EnsurePrivateFolder(link));
    const QString file = dir.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_FALSE(EnsurePrivateFolder(file));
}

// The environment belongs to the whole process, so the old value is put back for the tests that
// run later in it.
TEST(QtShellTemp, UsesTheRuntimeFolder) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QtShell shell;
    EXPECT_EQ(shell.TempFolder(), runtime.path() + QStringLiteral("/vexlor"));
    // A null QByteArray means the variable was not set, while an empty one means it was set to
    // nothing. The two are restored differently.
    if (old.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", old);
}

// A resource is found by number and type together: an unknown number and a known number under the
// wrong type both give empty bytes, not an error.
TEST(QtShellResources, CompiledInAndMissing) {
    QtShell shell;
    EXPECT_TRUE(shell.Resource(999999, QStringLiteral("GifFrame")).isEmpty());
    EXPECT_TRUE(shell.Resource(256, QStringLiteral("Other")).isEmpty());
    EXPECT_TRUE(shell.Resource(256, QStringLiteral("GifFrame")).startsWith("GIF8"));
}

// One save answer is queued. The first save call uses it up, and the calls after it find nothing
// queued and return an empty string.
TEST(FakeShell, AnswersFromQueuesAndRecords) {
    FakeShell fake;
    {
        // Makes the fake the current shell for this block only. The check after the block shows
        // that leaving it takes the fake out again.
        ScopedShell use(&fake);
        EXPECT_EQ(&CurrentShell(), &fake);
        fake.QueueSaveFile(QStringLiteral("/tmp/a.jpg"), QStringLiteral("手机壁纸 (*.jpg)"));
        QString filter;
        EXPECT_EQ(CurrentShell().SaveFileName(QStringLiteral("t"), QStringLiteral("f"), QStringLiteral("jpg"), &filter),
                  QStringLiteral("/tmp/a.jpg"));
        EXPECT_EQ(filter, QStringLiteral("手机壁纸 (*.jpg)"));
        EXPECT_TRUE(CurrentShell().SaveFileName(QStringLiteral("t"), QStringLiteral("f"), QString()).isEmpty());
        EXPECT_TRUE(CurrentShell().PickFolder(QStringLiteral("p"), QString()).isEmpty());
        CurrentShell().MessageBox(QStringLiteral("text"), QStringLiteral("title"));
        CurrentShell().OpenBrowser(QStringLiteral("http://example/"));
        CurrentShell().WriteInt(QStringLiteral("ParaInfo"), QStringLiteral("InitType"), 1105);
        EXPECT_EQ(CurrentShell().ReadInt(QStringLiteral("ParaInfo"), QStringLiteral("InitType"), 0), 1105);
        const QString temp = CurrentShell().TempFolder();
        EXPECT_FALSE(temp.isEmpty());
        // Asking twice must give the same folder, so that callers can build paths from separate
        // calls.
        EXPECT_EQ(temp, CurrentShell().TempFolder());
    }
    EXPECT_NE(&CurrentShell(), &fake);
    // Two save dialogs and one folder dialog: those without a queued answer are recorded as well,
    // in call order, so the folder dialog is at index 2.
    ASSERT_EQ(fake.dialogs.size(), 3u);
    EXPECT_EQ(fake.dialogs[2].kind, QStringLiteral("folder"));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].title, QStringLiteral("title"));
    EXPECT_EQ(fake.browserLaunches, QStringList{QStringLiteral("http://example/")});
    EXPECT_TRUE(fake.HasSetting(QStringLiteral("ParaInfo"), QStringLiteral("InitType")));
    // Only the one WriteInt counts. The ReadInt after it must not.
    EXPECT_EQ(fake.settingsWrites, 1);
}

// A Chinese character takes two bytes in GBK and an ASCII one takes a single byte, so lengths in
// bytes and in characters differ.
TEST(Gbk, BytesOfChineseAsciiAndMissingCharacters) {
    EXPECT_EQ(ToGbk(QStringLiteral("霓影")), QByteArray("\xC4\xDE\xD3\xB0"));
    EXPECT_EQ(ToGbk(QStringLiteral("a b")), QByteArray("a b"));
    // The emoji is two UTF-16 units in a QString, yet it must become one question mark, not two.
    EXPECT_EQ(ToGbk(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y"));  // an emoji has no GBK form
    EXPECT_EQ(FromGbk(QByteArray("\xC4\xDE\xD3\xB0")), QStringLiteral("霓影"));
    // Nine characters of two bytes each.
    EXPECT_EQ(GbkLength(QStringLiteral("霓影手机壁纸编辑器")), 18);
}

}  // namespace
