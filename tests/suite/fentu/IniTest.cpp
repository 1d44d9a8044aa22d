// Tests of settings files: INICLASS reads and updates (round trip, case-insensitive names,
// defaults, comments kept, refused input leaves the file alone) and GetIni with the suite's
// Windows-style local file names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "suite/fentu/INICLASS.h"

namespace FENTU {
namespace {

namespace fs = std::filesystem;

class IniTest : public ::testing::Test {
  protected:
    IniTest() {
        static std::atomic<int> serial{0};
        folder = fs::temp_directory_path() /
                 ("zk_ini_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(folder);
    }
    ~IniTest() override { fs::remove_all(folder); }

    void Write(const std::string& name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Open(INICLASS& ini, const std::string& name) { ini.Init((folder / name).string(), 0, 0); }

    fs::path folder;
};

TEST_F(IniTest, FetchFindsEntriesWhateverTheirCaseAndDefaultsTheRest) {
    Write("zembralokut.INI",
          "; list settings\n"
          "[TProduction]\n"
          "  SQL1.Width = 120  \n"
          "# another comment\n"
          "SQL6.Order=TrNo;desc\n"
          "[Empty]\n"
          "[tproduction]\n"
          "SQL1.Width=999\n"  // a second section of that name: the first entry wins
          "noequals line\n");
    INICLASS ini;
    ini.Init((folder / "zembralokut.INI").string());
    EXPECT_EQ(ini.Fetch("TProduction", "SQL1.Width", "0"), "120");
    EXPECT_EQ(ini.Fetch("TPRODUCTION", "sql1.width", "0"), "120");
    EXPECT_EQ(ini.Fetch("TProduction", "SQL6.Order"), "TrNo;desc");  // ';' in a value is kept
    EXPECT_EQ(ini.Fetch("TProduction", "SQL2.Width", "80"), "80");
    EXPECT_EQ(ini.Fetch("Empty", "x", "d"), "d");
    EXPECT_EQ(ini.Fetch("Missing", "x", "d"), "d");
    EXPECT_EQ(ini.Fetch("TProduction", "; list settings", "d"), "d");

    INICLASS none;
    none.Init((folder / "nofile.ini").string());
    EXPECT_EQ(none.Fetch("A", "B", "dflt"), "dflt");
}

TEST_F(IniTest, UpdateRoundTripKeepsTheRestOfTheFile) {
    Write("s.ini", "; keep me\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    INICLASS ini;
    Open(ini, "s.ini");
    ini.Update("a", "X", "10");         // existing entry, other case
    ini.Update("A", "w", "new value");  // new entry joins its section
    ini.Update("C", "q", "");           // new section at the end, empty value
    EXPECT_EQ(Read("s.ini"),
              "; keep me\r\n[A]\r\nX=10\r\ny=2\r\nw=new value\r\n\r\n[B]\r\nz=3\r\n\r\n[C]\r\n"
              "q=\r\n");
    EXPECT_EQ(ini.Fetch("A", "x"), "10");
    EXPECT_EQ(ini.Fetch("a", "W"), "new value");
    EXPECT_EQ(ini.Fetch("c", "q", "d"), "");
    EXPECT_EQ(ini.Fetch("B", "z"), "3");
    // No temporary file is left behind.
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"s.ini"});
}

TEST_F(IniTest, UpdateCreatesAMissingFile) {
    INICLASS ini;
    Open(ini, "new.ini");
    ini.Update("Preserved", "Glo:UseFormSet", "2");
    EXPECT_EQ(Read("new.ini"), "[Preserved]\nGlo:UseFormSet=2\n");
    EXPECT_EQ(ini.Fetch("Preserved", "Glo:UseFormSet"), "2");
}

TEST_F(IniTest, RefusedUpdateLeavesTheFileAsItWas) {
    Write("s.ini", "[A]\nx=1\n");
    INICLASS ini;
    Open(ini, "s.ini");
    const std::vector<std::pair<std::string, std::string>> badNames = {
        {"", "x"}, {"A]", "x"}, {"A", ""}, {"A", "x=y"}, {"A", "a\nb"}, {"A", ";x"}, {" A", "x"},
    };
    for (const auto& [section, entry] : badNames)
        EXPECT_THROW(ini.Update(section, entry, "v"), std::invalid_argument) << section << entry;
    EXPECT_THROW(ini.Update("A", "x", "two\nlines"), std::invalid_argument);
    EXPECT_EQ(Read("s.ini"), "[A]\nx=1\n");

    // A folder that cannot be written: the file stays, the error names it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {  // root writes anywhere
        try {
            ini.Update("A", "x", "2");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("s.ini"), std::string::npos) << e.what();
        }
    }
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(Read("s.ini"), "[A]\nx=1\n");

    INICLASS killed;
    Open(killed, "s.ini");
    killed.Kill();
    EXPECT_EQ(killed.FileName(), "");
    EXPECT_EQ(killed.Fetch("A", "x", "d"), "d");
    EXPECT_THROW(killed.Update("A", "x", "2"), std::logic_error);
}

TEST_F(IniTest, ConcurrentUpdatesOfOneObjectAreAllKept) {
    INICLASS ini;
    Open(ini, "c.ini");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&ini, t] {
            for (int i = 0; i < 25; ++i)
                ini.Update("S" + std::to_string(t), "e" + std::to_string(i), std::to_string(i));
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(ini.Fetch("S" + std::to_string(t), "e" + std::to_string(i)),
                      std::to_string(i));
}

TEST_F(IniTest, InitKeepsTheNameAndTakesRelativeNamesInTheWorkingFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    INICLASS ini;
    ini.Init("zembralokut.INI", 0, 0);
    fs::current_path(before);  // a later change of folder does not move the file
    EXPECT_EQ(ini.FileName(), "zembralokut.INI");
    ini.Update("TProduction", "SQL1", "1");
    EXPECT_TRUE(fs::exists(folder / "zembralokut.INI"));
    EXPECT_EQ(ini.Path(), folder / "zembralokut.INI");
}

// The suite names its local file ".\IN.INI" or ".\in.ini"; on disk it may be spelt either way.
TEST_F(IniTest, GetIniResolvesWindowsStyleLocalNames) {
    struct Case {
        const char* onDisk;
        const char* asNamed;
    };
    const std::vector<Case> cases = {
        {"IN.INI", ".\\IN.INI"}, {"IN.INI", ".\\in.ini"}, {"in.ini", ".\\IN.INI"},
        {"in.ini", "./in.ini"},  {"in.ini", "in.ini"},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(c.onDisk, "[Preserved]\nIN:MethodProduction=3\n");
        EXPECT_EQ(GetIni("Preserved", "IN:MethodProduction", "0", c.asNamed, folder), "3")
            << c.onDisk << " as " << c.asNamed;
        EXPECT_EQ(GetIni("Preserved", "Other", "0", c.asNamed, folder), "0");
        EXPECT_EQ(ResolveSettingsFile(c.asNamed, folder), folder / c.onDisk);
    }
    // Nothing on disk: defaults, and the name keeps its spelling for a file yet to be made.
    fs::remove_all(folder);
    fs::create_directories(folder);
    EXPECT_EQ(GetIni("Preserved", "IN:MethodProduction", "0", ".\\IN.INI", folder), "0");
    EXPECT_EQ(ResolveSettingsFile(".\\IN.INI", folder), folder / "IN.INI");
    // Sub-folders in Windows form.
    fs::create_directories(folder / "Cfg");
    Write("Cfg/App.ini", "[S]\ne=v\n");
    EXPECT_EQ(GetIni("s", "E", "", ".\\cfg\\app.INI", folder), "");  // folders match exactly
    EXPECT_EQ(GetIni("s", "E", "", ".\\Cfg\\app.INI", folder), "v");
}

}  // namespace
}  // namespace FENTU
