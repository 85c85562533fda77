// The maintenance switches: /REGISTER and /UNINSTALL write and remove
// exactly the file types and the "App Paths" entry, /ZAPUSER and
// /ZAPMACHINE delete one "6.0" tree each, /SAFEMODE turns the registry
// off. All of it inside the sandbox's remapped registry roots.
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/nxinit/MaintenanceSwitches.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/nxinit/ProgramMain.h"
#include "util/settings/RegKeyBase.h"
#include "src32/wnx/shell/tests/ProductKey.h"

namespace {

const std::string kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

class SwitchesTest : public ShellSandbox
{
protected:
    // Without a backslash in the path, find_last_of gives npos, and npos + 1 wraps to 0, so the
    // whole string is returned.
    std::string programName() const
    {
        const std::string path = ProgramPath();
        return path.substr(path.find_last_of('\\') + 1);
    }
    // One value in each tree makes its key exist, so the tests can see which tree a switch
    // removed. The user value lies in a subkey, so removing that tree has to include the keys
    // below it.
    void seedProductTrees()
    {
        SetDwordValue(HKEY_CURRENT_USER, kProduct + "\\TipOfTheDay", "Show", 0);
        SetDwordValue(HKEY_LOCAL_MACHINE, kProduct, "Migrated Existing Preferences", 1);
    }
};

// What /REGISTER is expected to write for one extension; a false flag means that the entry must
// not be there.
struct FileType
{
    const char* extension;
    const char* type;
    const char* description;
    // Negative, as Windows reads a negative number after the comma in DefaultIcon as a resource
    // identifier and not as a position.
    int icon;
    bool open, play, shellNew;
};
const FileType kTypes[] = {
    {".wrk", "NorvantaWorkFile", "Norvanta Song", -2, true, true, true},
    {".tpl", "NorvantaTemplateFile", "Norvanta Template", -3, true, false, false},
    {".bun", "NorvantaBundleFile", "Norvanta MIDI+Audio Bundle", -4, true, true, false},
    {".NorvantaWindowLayout", "NorvantaWindowLayout", "Norvanta Window Layout", -6, false, false, false},
    {".NorvantaPanorix", "NorvantaPanorix", "Norvanta Panorix", -7, false, false, false},
};

// Checks both halves of a registration: the extension's key, whose default value names the type,
// and the type's key with description, icon and commands.
void expectRegistered(const FileType& t)
{
    const std::string program = ProgramPath();
    const std::string type = t.type;
    EXPECT_EQ(type, ShellSandbox::StringValue(HKEY_CLASSES_ROOT, t.extension)) << t.extension;
    EXPECT_EQ(t.description, ShellSandbox::StringValue(HKEY_CLASSES_ROOT, type));
    EXPECT_EQ(program + "," + std::to_string(t.icon),
              ShellSandbox::StringValue(HKEY_CLASSES_ROOT, type + "\\DefaultIcon"));
    // Program and "%1" are each in quotes, so that paths with spaces stay single arguments. A type
    // without the verb has to read back as an empty string.
    EXPECT_EQ(t.open ? "\"" + program + "\" \"%1\"" : std::string(),
              ShellSandbox::StringValue(HKEY_CLASSES_ROOT, type + "\\Shell\\Open\\command"))
        << t.extension;
    EXPECT_EQ(t.play ? "\"" + program + "\" /Play \"%1\"" : std::string(),
              ShellSandbox::StringValue(HKEY_CLASSES_ROOT, type + "\\Shell\\Play\\command"))
        << t.extension;
    // ShellNew is looked for under the extension and the type name, as in
    // ".wrk\NorvantaWorkFile\ShellNew", not under the type's own key.
    EXPECT_EQ(t.shellNew,
              ShellSandbox::KeyExists(HKEY_CLASSES_ROOT, std::string(t.extension) + "\\" + type + "\\ShellNew"))
        << t.extension;
}

// Registers twice in the same sandbox, first answering No to the MIDI question and then Yes, so
// the second run also shows that registering over existing keys works.
TEST_F(SwitchesTest, RegisterWritesEveryTypeAndTheAppPathAndAsksAboutMidi)
{
    s_answer = IDNO;
    EXPECT_EQ(MaintenanceDone, RunMaintenanceSwitches("/REGISTER"));
    for (const FileType& t : kTypes)
        expectRegistered(t);
    EXPECT_EQ("", StringValue(HKEY_CLASSES_ROOT, ".wrk\\NorvantaWorkFile\\ShellNew", "NullFile"));
    EXPECT_EQ(ProgramPath(), StringValue(HKEY_LOCAL_MACHINE, kAppPaths + programName()));
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(Text(IDS_REGISTER_MIDI), s_boxes[0].text);
    EXPECT_EQ(Text(IDS_SETUP_CAPTION), s_boxes[0].caption);
    // No leaves the MIDI extensions alone.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".mid"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".mff"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "NorvantaMidiFile"));

    s_answer = IDYES;
    EXPECT_EQ(MaintenanceDone, RunMaintenanceSwitches("/REGISTER"));
    // Both extensions point to the one type "NorvantaMidiFile", so its keys are checked twice.
    for (const FileType& t : {FileType{".mid", "NorvantaMidiFile", "Standard MIDI File", -5, true, true, false},
                              FileType{".mff", "NorvantaMidiFile", "Standard MIDI File", -5, true, true, false}})
        expectRegistered(t);
}

// /UNINSTALL stands first in the line and still does not run: the types are written and both
// seeded trees survive.
TEST_F(SwitchesTest, RegisterWinsOverUninstall)
{
    seedProductTrees();
    EXPECT_EQ(MaintenanceDone, RunMaintenanceSwitches("/UNINSTALL /REGISTER"));
    EXPECT_EQ("NorvantaWorkFile", StringValue(HKEY_CLASSES_ROOT, ".wrk"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kProduct));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kProduct));
}

TEST_F(SwitchesTest, UninstallRemovesTheTypesAndBothTreesAndNothingElse)
{
    // Yes, so that the MIDI types exist and their removal is tested too.
    s_answer = IDYES;
    RunMaintenanceSwitches("/REGISTER");
    seedProductTrees();
    // Other programs' keys beside ours.
    SetDwordValue(HKEY_CURRENT_USER, "Software\\Norvanta Music Software\\Norvanta Zelta Brix\\4.0", "Kept", 1);
    SetDwordValue(HKEY_CLASSES_ROOT, ".txt", "Kept", 1);

    // Anywhere in the command line, also inside a file name.
    EXPECT_EQ(MaintenanceDone, RunMaintenanceSwitches("C:\\Songs\\a/UNINSTALLb.wrk"));
    // The panel type is left out of this list on purpose, as it is expected to survive.
    for (const char* key : {".wrk", "NorvantaWorkFile", ".tpl", "NorvantaTemplateFile", ".bun",
                            "NorvantaBundleFile", ".mid", ".mff", "NorvantaMidiFile", ".NorvantaWindowLayout",
                            "NorvantaWindowLayout"})
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key)) << key;
    // The panel type and the App Paths entry stay.
    EXPECT_EQ("NorvantaPanorix", StringValue(HKEY_CLASSES_ROOT, ".NorvantaPanorix"));
    EXPECT_EQ(ProgramPath(), StringValue(HKEY_LOCAL_MACHINE, kAppPaths + programName()));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kProduct));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kProduct));
    // The "4.0" key belongs to the same product family, so this shows that the removal stops at
    // the program's own tree and does not climb to a shared parent.
    EXPECT_EQ(1u, DwordValue(HKEY_CURRENT_USER, "Software\\Norvanta Music Software\\Norvanta Zelta Brix\\4.0",
                             "Kept"));
    EXPECT_EQ(1u, DwordValue(HKEY_CLASSES_ROOT, ".txt", "Kept"));
    EXPECT_TRUE(s_boxes.size() == 1u); // only the MIDI question of /REGISTER
}

TEST_F(SwitchesTest, UninstallKeepsExtensionsAnotherProgramTookOver)
{
    s_answer = IDYES;
    RunMaintenanceSwitches("/REGISTER");
    // Another program registered MIDI files and songs after us.
    for (const char* extension : {".mid", ".wrk"})
    {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CLASSES_ROOT, extension, 0, nullptr, 0, KEY_ALL_ACCESS,
                                                   nullptr, &key, nullptr));
        // Written as the key's default value, which is where Windows looks up an extension's type;
        // sizeof counts the closing zero, as REG_SZ data should.
        const char other[] = "OtherPlayer.File";
        ::RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(other), sizeof other);
        ::RegCloseKey(key);
    }
    RunMaintenanceSwitches("/UNINSTALL");
    EXPECT_EQ("OtherPlayer.File", StringValue(HKEY_CLASSES_ROOT, ".mid"));
    EXPECT_EQ("OtherPlayer.File", StringValue(HKEY_CLASSES_ROOT, ".wrk"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".mff"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "NorvantaMidiFile"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "NorvantaWorkFile"));
}

TEST_F(SwitchesTest, ZapSwitchesDeleteOneTreeEach)
{
    seedProductTrees();
    EXPECT_EQ(MaintenanceDone, RunMaintenanceSwitches("/ZAPUSER /SAFEMODE"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kProduct));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kProduct));
    EXPECT_EQ(0, CRegKeyBase::m_bDisableAll); // /ZAPUSER ended it before /SAFEMODE

    // Seeds the user tree again, which the first switch deleted, so that /ZAPMACHINE is judged
    // with both trees present.
    seedProductTrees();
    EXPECT_EQ(MaintenanceDone, RunMaintenanceSwitches("/ZAPMACHINE"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kProduct));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kProduct));
}

TEST_F(SwitchesTest, SafeModeTurnsTheRegistryOffAndStartsNormally)
{
    // Unlike the other switches, this one lets the start go on, hence MaintenanceNone.
    EXPECT_EQ(MaintenanceNone, RunMaintenanceSwitches("/SAFEMODE song.wrk"));
    EXPECT_EQ(1, CRegKeyBase::m_bDisableAll);
    // The flag is static and would stay on for the calls below and for later tests. With it off
    // again, the last check shows that neither of the two lines that follow turned it back on.
    CRegKeyBase::EnableAll();
    EXPECT_EQ(MaintenanceNone, RunMaintenanceSwitches("song.wrk"));
    EXPECT_EQ(MaintenanceNone, RunMaintenanceSwitches("/register")); // case-sensitive
    EXPECT_EQ(0, CRegKeyBase::m_bDisableAll);
}

// Goes through the program's entry instead of the switch function: a handled switch ends the run
// with 1 before a frame window is made, which is checked by the global and by window class.
TEST_F(SwitchesTest, TheProgramEndsWithOneAfterASwitchWithoutAWindow)
{
    seedProductTrees();
    EXPECT_EQ(1, RunProgram(::GetModuleHandleA(nullptr), "/ZAPUSER", SW_SHOWNORMAL));
    EXPECT_EQ(nullptr, FrameWindow);
    EXPECT_EQ(nullptr, ::FindWindowA(kFrameClass, nullptr));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kProduct));
    EXPECT_TRUE(s_boxes.empty());
}

} // namespace
