#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "kartovia/util/inifiles.h"
#include "kartovia/util/localisation.h"
#include "platform/profile/profile.h"
#include "test_dir.h"

namespace {

TEST(IniFiles, ReadValues) {
    TempDir dir;
    const std::string ini = dir / "k.ini";
    writeFile(ini, "; comment\r\n[Config]\r\nName =  abc  \r\nEmpty=\r\nlong=" +
                       std::string(300, 'v') + "\r\nQuoted=\"a b\"\r\nkey= a = b = c\r\n"
                       "\r\n[other]\r\nName=other\r\n[CONFIG]\r\nLater=1\r\n");
    struct Row {
        const char* section;
        const char* key;
        std::string expected;
    } rows[] = {
        {"Config", "Name", "abc"},       {"config", "NAME", "abc"},   {"Config", "Empty", ""},
        {"Config", "Missing", ""},       {"Nope", "Name", ""},        {"Config", "long", std::string(255, 'v')},
        {"Config", "Quoted", "a b"},     {"Config", "key", "a = b = c"}, {"other", "name", "other"},
        {"Config", "Later", ""},  // only the first section of a name counts
    };
    for (const auto& r : rows)
        EXPECT_EQ(kv::GETINISTRING(r.section, r.key, ini), r.expected) << r.section << "/" << r.key;
    EXPECT_EQ(kv::GETINISTRING("Config", "long", ini, 301), std::string(300, 'v'));
    EXPECT_EQ(kv::GETINISTRING("Config", "Name", dir / "missing.ini"), "");
    EXPECT_EQ(kv::GETINISTRING("Config", "Name", ini, 0), "");
}

TEST(IniFiles, WriteCreatesAndKeeps) {
    TempDir dir;
    const std::string ini = dir / "k.ini";
    ASSERT_TRUE(kv::WRITEINISTRING("Config", "Sprache", "ger", ini));
    EXPECT_EQ(readFile(ini), "[Config]\r\nSprache=ger\r\n");
    ASSERT_TRUE(kv::WRITEINISTRING("Config", "Farbe", "12", ini));
    ASSERT_TRUE(kv::WRITEINISTRING("ProgrammFen", "X", "10", ini));
    ASSERT_TRUE(kv::WRITEINISTRING("config", "SPRACHE", "eng", ini));
    EXPECT_EQ(readFile(ini), "[Config]\r\nSprache=eng\r\nFarbe=12\r\n\r\n[ProgrammFen]\r\nX=10\r\n");
    EXPECT_EQ(kv::GETINISTRING("Config", "Sprache", ini), "eng");

    // Comments, blank lines and foreign lines stay; LF files get CR LF.
    writeFile(ini, "[A]\n; keep me\nx=1\n\n[B]\ny=2\n");
    ASSERT_TRUE(kv::WRITEINISTRING("A", "z", "3", ini));
    EXPECT_EQ(readFile(ini), "[A]\r\n; keep me\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");

    // A value that would break the file is refused and changes nothing.
    const std::string before = readFile(ini);
    EXPECT_FALSE(kv::WRITEINISTRING("A", "x", "1\r\n[Evil]", ini));
    EXPECT_EQ(readFile(ini), before);
    EXPECT_FALSE(kv::WRITEINISTRING("A", "x", "1", dir / "no/such/dir.ini"));
}

TEST(IniFiles, ReadOnlyFileIsNotWritten) {
    TempDir dir;
    const std::string ini = dir / "ro.ini";
    writeFile(ini, "[A]\r\nx=1\r\n");
    ::chmod(ini.c_str(), 0444);
    EXPECT_FALSE(kv::WRITEINISTRING("A", "x", "2", ini));
    EXPECT_EQ(kv::GETINISTRING("A", "x", ini), "1");
    EXPECT_EQ(readFile(ini), "[A]\r\nx=1\r\n");
}

TEST(IniFiles, WriteKeepsModeAndLinks) {
    TempDir dir;
    const std::string ini = dir / "real.ini";
    writeFile(ini, "[A]\r\nx=1\r\n");
    ::chmod(ini.c_str(), 0640);
    ASSERT_EQ(::symlink(ini.c_str(), (dir / "link.ini").c_str()), 0);
    ASSERT_TRUE(kv::WRITEINISTRING("A", "x", "2", dir / "link.ini"));
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(kv::GETINISTRING("A", "x", ini), "2");
    // No temporary files are left behind.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 2u);
}

TEST(IniFiles, Sections) {
    TempDir dir;
    const std::string ini = dir / "s.ini";
    std::string big = "[Big]\r\n";
    for (int i = 1; i <= 150; ++i) big += "k" + std::to_string(i) + "=v" + std::to_string(i) + " of the big section\r\n";
    writeFile(ini, big + "[Mixed]\r\n=novalue\r\nnoequals\r\na = b = c\r\nd\x7F" "e=f\r\n[Empty]\r\n");
    auto bigPairs = kv::GETINISECTION("Big", ini, 8000);
    ASSERT_TRUE(bigPairs);
    ASSERT_EQ(bigPairs->size(), 100u);
    EXPECT_EQ(bigPairs->front(), (kv::IniPair{"v1 of the big section", "k1"}));
    EXPECT_EQ(bigPairs->back(), (kv::IniPair{"v100 of the big section", "k100"}));
    EXPECT_FALSE(kv::GETINISECTION("Big", ini));  // 2048 bytes do not hold it
    auto mixed = kv::GETINISECTION("mixed", ini);
    ASSERT_TRUE(mixed);
    EXPECT_EQ(*mixed, (kv::IniPairs{{"novalue", ""}, {"b = c", "a"}, {"f", "d?e"}}));
    EXPECT_FALSE(kv::GETINISECTION("Empty", ini));
    EXPECT_FALSE(kv::GETINISECTION("Missing", ini));
    EXPECT_FALSE(kv::GETINISECTION("Mixed", dir / "none.ini"));
}

class FakeLanguages : public kv::LocalisationServices {
public:
    std::string current, currentFile, englishFile;
    std::uint16_t codePage = 0;
    std::uint16_t englishCodePage = 0;
    std::string GETSPRACHPFAD(std::string_view code) const override {
        if (code == "eng") return englishFile;
        return code == current ? currentFile : std::string();
    }
    std::uint16_t GETSPRACHCODEPAGE(std::string_view code) const override {
        if (code == "eng") return englishCodePage;
        return code == current ? codePage : 0;
    }
    std::string currentLanguage() const override { return current; }
};

TEST(IniFiles, LanguageFileLists) {
    TempDir dir;
    FakeLanguages langs;
    langs.current = "ger";
    langs.currentFile = dir / "kvx_ger.lng";
    langs.englishFile = dir / "kvx_eng.lng";
    langs.codePage = 1252;
    langs.englishCodePage = 1252;
    writeFile(langs.currentFile, "[DLGDATEI_DATFORMQ]\r\n1=Textdatei f\xFCr Koordinaten\r\n2=dBase\r\n");
    writeFile(langs.englishFile, "[DLGDATEI_DATFORMQ]\r\n1=Text file\r\n[DLGDATEI_DATFORMZ]\r\n1=Caf\xE9\r\n"
                                 "[DLGDATEI_LIST]\r\nx=y\r\n");
    auto* old = kv::setLocalisationServices(&langs);
    EXPECT_EQ(kv::GETSPRACHFILELIST("DlgDatei", "DATFORMQ"),
              (kv::IniPairs{{"Textdatei f\xC3\xBCr Koordinaten", "1"}, {"dBase", "2"}}));
    // Missing in the current file: read from the English one, converted with the English page.
    EXPECT_EQ(kv::GETSPRACHFILELIST("DLGDATEI", "DATFORMZ"), (kv::IniPairs{{"Caf\xC3\xA9", "1"}}));
    EXPECT_EQ(kv::GETSPRACHFILELIST("DLGDATEI"), (kv::IniPairs{{"y", "x"}}));
    EXPECT_EQ(kv::GETSPRACHFILELIST("DLGDATEI", "NONE"), (kv::IniPairs{{"-", "-"}}));
    langs.codePage = 1253;  // a Greek current language does not garble the English list
    EXPECT_EQ(kv::GETSPRACHFILELIST("DLGDATEI", "DATFORMZ"), (kv::IniPairs{{"Caf\xC3\xA9", "1"}}));
    langs.codePage = 0;  // no conversion
    langs.englishCodePage = 0;
    EXPECT_EQ(kv::GETSPRACHFILELIST("DLGDATEI", "DATFORMZ"), (kv::IniPairs{{"Caf\xE9", "1"}}));
    kv::setLocalisationServices(old);
    EXPECT_EQ(kv::GETSPRACHFILELIST("DLGDATEI", "DATFORMQ"), (kv::IniPairs{{"-", "-"}}));
}

TEST(IniFiles, ParsesOncePerFileVersion) {
    TempDir dir;
    const std::string lng = dir / "l.lng";
    std::string text = "[S]\r\n";
    for (int i = 0; i < 50; ++i) text += "STRING_" + std::to_string(i) + "=t" + std::to_string(i) + "\r\n";
    writeFile(lng, text);
    const std::size_t start = platform::profile::parseCount();
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(kv::GETINISTRING("S", "STRING_" + std::to_string(i), lng), "t" + std::to_string(i));
    EXPECT_EQ(platform::profile::parseCount() - start, 1u);
    // Another program changes the file: the change is seen.
    writeFile(lng, "[S]\r\nSTRING_1=changed\r\n");
    EXPECT_EQ(kv::GETINISTRING("S", "STRING_1", lng), "changed");
    // Our own writes are seen at once, however fast they follow each other.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(kv::WRITEINISTRING("S", "N", std::to_string(i), lng));
        EXPECT_EQ(kv::GETINISTRING("S", "N", lng), std::to_string(i));
    }
}

}  // namespace
