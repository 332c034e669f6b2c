// The theme file: its exact text, the round trip, the folder rules, picture
// lookup, damaged files, values that are not taken, and how failures reach
// the application.
#include <gtest/gtest.h>

#include <memory>

#include "ThemeFixtures.h"
#include "forms/uQxSkinResFile.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"

namespace qx::test {
namespace {

using TThemeFileTest = TThemeTest;

// These are the exact bytes that Save must write for SetAll's values, in a fixed element order.
// The three HSB elements come from the global gHSB, not from the form settings.
const char* const kWritten =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<QxSkinRes>\n"
    "  <Config>\n"
    "    <Custom>\n"
    "      <Form>\n"
    "        <Style>1</Style>\n"
    "        <FormBg>bg \xE6\xA0\x91.png</FormBg>\n"
    "        <DefaultSkinOrder>-7</DefaultSkinOrder>\n"
    "        <HitTestWidth>6</HitTestWidth>\n"
    "        <GradientHeight>200</GradientHeight>\n"
    "        <TitleHeight>31</TitleHeight>\n"
    "        <TitlerColor>-2147483646</TitlerColor>\n"
    "        <Color>255</Color>\n"
    "        <FramWidth>3</FramWidth>\n"
    "        <HSB_H>-40</HSB_H>\n"
    "        <HSB_S>10</HSB_S>\n"
    "        <HSB_B>-5</HSB_B>\n"
    "      </Form>\n"
    "    </Custom>\n"
    "  </Config>\n"
    "</QxSkinRes>\n";

// Every saved value is set to a non-default, and this includes the global gHSB. Callers run it
// inside Lock/UnLock, and changes made while locked do not announce.
void SetAll(TQxFormSkinRes& f) {
  f.SetStyle(ssPicture);
  f.SetCustomPictureName(u"bg 树.png");
  f.SetDefaultSkinOrder(-7);
  f.SetHitTestWidth(6);
  f.SetGradientHeight(200);
  f.SetTitleHeight(31);
  f.SetTitlerColor(TColor(-2147483646));
  f.SetColor(255);
  f.SetFramWidth(3);
  gHSB = {-40, 10, -5};
}

TEST_F(TThemeFileTest, SaveWritesEveryValueInOrderAndARoundTripIsByteForByte) {
  // The picture is written first because on load, FormBg is taken only if the named file exists in
  // Custom/.
  WriteFile(Folder() + "Custom/bg 树.png", "picture");
  auto a = std::make_unique<TQxSkinRes>(nullptr);
  EXPECT_EQ(a->XmlFileName(), FromUtf8(ConfigFile()));
  a->Form()->Lock();
  SetAll(*a->Form());
  a->Save();
  EXPECT_EQ(ReadFile(ConfigFile()), kWritten);
  // After the save, the folder holds the file, its .lock companion and the Custom folder.
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"Config.xml", "Config.xml.lock", "Custom"}));

  // gHSB is reset, so the values checked below can only have come from the file.
  gHSB = THSBRec();
  auto b = std::make_unique<TQxSkinRes>(nullptr);  // loads
  const TQxFormSkinRes& f = *b->Form();
  EXPECT_EQ(f.Style(), ssPicture);
  EXPECT_EQ(f.CustomPictureName(), u"bg 树.png");
  // The stored name is resolved to a full path in the user folder's Custom/.
  EXPECT_EQ(f.CustomPicture(), FromUtf8(Folder() + "Custom/bg 树.png"));
  EXPECT_EQ(f.DefaultSkinOrder(), -7);
  EXPECT_EQ(f.HitTestWidth(), 6);
  EXPECT_EQ(f.GradientHeight(), 200);
  EXPECT_EQ(f.TitleHeight(), 31);
  EXPECT_EQ(f.TitlerColor(), TColor(-2147483646));
  EXPECT_EQ(f.Color(), 255);
  EXPECT_EQ(f.FramWidth(), 3);
  EXPECT_EQ(gHSB, (THSBRec{-40, 10, -5}));
  EXPECT_FALSE(f.Locked());
  // Saving what was loaded reproduces kWritten byte for byte.
  b->Save();
  EXPECT_EQ(ReadFile(ConfigFile()), kWritten);
}

// QX_SKIN_DIR wins when it is set and non-empty, and a missing trailing '/' is added. Otherwise
// XDG_CONFIG_HOME is used, but only if it is absolute. Failing that, $HOME/.config is used, or "."
// when HOME is unset. Each base except QX_SKIN_DIR gets qxskin/<program>/Skin/ appended.
TEST_F(TThemeFileTest, TheFolderFollowsTheEnvironment) {
  const std::string program = ToUtf8(ExtractFileName(ParamStr(0)));
  const char* home = std::getenv("HOME");
  const std::string homeConfig = std::string(home ? home : ".") + "/.config/qxskin/" + program + "/Skin/";
  struct TCase {
    const char* SkinDir;  // nullptr = unset
    const char* Xdg;
    std::string Expected;
  } cases[] = {
      {"/srv/theme", "/x", "/srv/theme/"},
      {"/srv/theme/", nullptr, "/srv/theme/"},
      {nullptr, "/xdg", "/xdg/qxskin/" + program + "/Skin/"},
      {"", "/xdg/", "/xdg/qxskin/" + program + "/Skin/"},
      {nullptr, nullptr, homeConfig},
      {nullptr, "relative/path", homeConfig},
  };
  // XDG_CONFIG_HOME is restored after the loop. QX_SKIN_DIR is left as the last case set it.
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  for (const TCase& c : cases) {
    c.SkinDir ? setenv("QX_SKIN_DIR", c.SkinDir, 1) : unsetenv("QX_SKIN_DIR");
    c.Xdg ? setenv("XDG_CONFIG_HOME", c.Xdg, 1) : unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ToUtf8(QxSkinUserFolder()), c.Expected) << (c.SkinDir ? c.SkinDir : "-") << " " << (c.Xdg ? c.Xdg : "-");
    EXPECT_EQ(ToUtf8(QxSkinConfigFileName()), c.Expected + "Config.xml");
  }
  oldXdg ? setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  // The program folder is Skin/ under the executable's folder, whatever the environment says.
  EXPECT_EQ(ToUtf8(QxSkinProgramFolder()), ToUtf8(IncludeTrailingPathDelimiter(ProgramFolder())) + "Skin/");
}

// The user folder is searched before the program folder, so both.png resolves to the user copy.
// Directories, missing files and names that carry path parts resolve to an empty string.
TEST_F(TThemeFileTest, PicturesAreFoundInTheUserFolderThenBesideTheProgram) {
  const std::string programSkin = ToUtf8(QxSkinProgramFolder());
  // The program folder may already exist outside the test. Cleanup then deletes only the two files
  // written here, and otherwise removes the whole folder.
  const bool programSkinExisted = std::filesystem::exists(programSkin);
  WriteFile(programSkin + "Custom/both.png", "p");
  WriteFile(programSkin + "Custom/program.png", "p");
  WriteFile(Folder() + "Custom/both.png", "u");
  WriteFile(Folder() + "Custom/user.png", "u");
  std::filesystem::create_directories(Folder() + "Custom/folder.png");
  struct TCase {
    const char* Name;
    std::string Expected;
  } cases[] = {
      {"both.png", Folder() + "Custom/both.png"},
      {"user.png", Folder() + "Custom/user.png"},
      {"program.png", programSkin + "Custom/program.png"},
      {"folder.png", ""},  // not a regular file
      {"none.png", ""},
      {"../Custom/user.png", ""},
      {"..", ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ToUtf8(FindQxSkinPicture(u"Custom", FromUtf8(c.Name))), c.Expected) << c.Name;
  std::error_code ignored;
  if (programSkinExisted) {
    std::filesystem::remove(programSkin + "Custom/both.png", ignored);
    std::filesystem::remove(programSkin + "Custom/program.png", ignored);
  } else {
    std::filesystem::remove_all(programSkin, ignored);
  }
}

// FormBg: a picture of Custom/, else the default picture, else unchanged.
TEST_F(TThemeFileTest, ThePictureFallsBackToTheDefaultPictureThenStays) {
  struct TCase {
    const char* FormBg;
    bool CustomExists, LeafExists;
    const char* Name;  // expected CustomPictureName
    std::string Picture;
  } cases[] = {
      {"sky.jpg", true, true, "sky.jpg", Folder() + "Custom/sky.jpg"},
      {"sky.jpg", false, true, "skin_bk_leaf.jpg", Folder() + "Default/skin_bk_leaf.jpg"},
      {"", false, true, "skin_bk_leaf.jpg", Folder() + "Default/skin_bk_leaf.jpg"},
      {"sky.jpg", false, false, "old.png", "/old/old.png"},
  };
  for (const TCase& c : cases) {
    std::filesystem::remove_all(Folder() + "Custom");
    std::filesystem::remove_all(Folder() + "Default");
    if (c.CustomExists) WriteFile(Folder() + "Custom/sky.jpg", "x");
    if (c.LeafExists) WriteFile(Folder() + "Default/skin_bk_leaf.jpg", "x");
    // The file holds only FormBg, so Load throws for the other elements. FormBg is still taken,
    // which shows that elements are taken one by one.
    WriteFile(ConfigFile(), ThemeText(std::string("<FormBg>") + c.FormBg + "</FormBg>"));
    TQxSkinRes res(nullptr);
    res.Form()->Lock();
    // These old values are set while locked. In the last case neither picture exists, and they
    // must survive the load unchanged.
    res.Form()->SetCustomPictureName(u"old.png");
    res.Form()->SetCustomPicture(u"/old/old.png");
    EXPECT_THROW(res.Load(), EQxThemeError);  // the other elements are missing
    EXPECT_EQ(ToUtf8(res.Form()->CustomPictureName()), c.Name) << c.FormBg;
    EXPECT_EQ(ToUtf8(res.Form()->CustomPicture()), c.Picture) << c.FormBg;
  }
}

// Files that are no theme file: reported with the file and the line, kept
// aside with their bytes, and nothing changes.
TEST_F(TThemeFileTest, ADamagedFileIsReportedKeptAsideAndChangesNothing) {
  struct TCase {
    const char* What;
    std::string Text;
    const char* Expected;  // part of the message
  } cases[] = {
      {"truncated", "<?xml version=\"1.0\"?>\n<QxSkinRes>\n<Config>\n<Cust", ": not an XML document"},
      {"not XML", "Style=1\n", ": not an XML document"},
      {"empty", "", "line 1: not an XML document"},
      {"wrong root", "<?xml version=\"1.0\"?>\n\n<Theme><Config/></Theme>", "line 3: the root element is 'Theme'"},
      {"no Form", "<QxSkinRes>\n  <Config><Custom/></Config>\n</QxSkinRes>", "line 1: no element QxSkinRes/Config/Custom/Form"},
      {"too large", std::string(detail::kQxThemeFileLimit + 1, ' '), "larger than"},
  };
  for (const TCase& c : cases) {
    // The folder is emptied, so the constructor finds no file and each case starts from the
    // defaults.
    for (const auto& name : FolderNames()) std::filesystem::remove_all(Folder() + name);
    TQxSkinRes res(nullptr);  // no file yet
    res.Form()->Lock();
    // SetAll's values, such as TitleHeight 31, are the markers checked after the failed load.
    SetAll(*res.Form());
    res.Form()->UnLock();
    WriteFile(ConfigFile(), c.Text);
    try {
      res.Load();
      ADD_FAILURE() << c.What << ": no error";
    } catch (const EQxThemeError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(ConfigFile()), std::string::npos) << message;
      EXPECT_NE(message.find(c.Expected), std::string::npos) << message;
      // The message names the path of the kept-aside copy, which starts with the file name
      // followed by ".bad-".
      EXPECT_NE(message.find("kept as " + ConfigFile() + ".bad-"), std::string::npos) << message;
    }
    const std::vector<std::string> names = FolderNames();
    // Config.xml is gone and only the kept copy remains, with the same bytes. The file was moved
    // aside, not copied.
    ASSERT_EQ(names.size(), 1u) << c.What;
    EXPECT_EQ(names[0].rfind("Config.xml.bad-", 0), 0u) << names[0];
    EXPECT_EQ(ReadFile(Folder() + names[0]), c.Text) << c.What;
    // TitleHeight 31, gHSB and the unlocked state all come from SetAll and the UnLock call, so the
    // load changed nothing.
    EXPECT_EQ(res.Form()->TitleHeight(), 31) << c.What;
    EXPECT_EQ(gHSB, (THSBRec{-40, 10, -5})) << c.What;
    EXPECT_FALSE(res.Form()->Locked()) << c.What;
  }
}

// One element that cannot be taken keeps its value and is reported with its
// line; every other element is taken.
TEST_F(TThemeFileTest, AnElementThatCannotBeTakenKeepsItsValueAndIsReported) {
  // All twelve values differ from SetAll's. Each field therefore shows on its own whether its
  // element was taken.
  const std::vector<std::pair<std::string, std::string>> sound = {
      {"Style", "0"},         {"FormBg", ""},        {"DefaultSkinOrder", "4"}, {"HitTestWidth", "7"},
      {"GradientHeight", "99"}, {"TitleHeight", "40"}, {"TitlerColor", "123"}, {"Color", "456"},
      {"FramWidth", "4"},     {"HSB_H", "20"},       {"HSB_S", "-30"},         {"HSB_B", "40"}};
  struct TCase {
    const char* Element;
    const char* Text;  // nullptr = element left out
    const char* Expected;
  } cases[] = {
      {"TitleHeight", nullptr, "TitleHeight is missing"},
      {"TitleHeight", "abc", "line 11: TitleHeight: 'abc' is not an integer"},
      {"TitleHeight", "", "TitleHeight: '' is not an integer"},
      {"TitleHeight", "1e3", "is not an integer"},
      {"TitleHeight", "99999999999999999999999", "is not an integer"},
      {"TitleHeight", "100000", "TitleHeight: '100000' is out of range (0..1000)"},
      {"Style", "2", "Style: '2' is out of range (0..1)"},
      {"Color", "4294967296", "out of range"},
      {"FramWidth", "-3", "FramWidth: '-3' is out of range"},
      {"HitTestWidth", "-1", "out of range"},
      {"HSB_H", "181", "out of range (-180..180)"},
      {"HSB_S", "-101", "out of range (-100..100)"},
      {"FormBg", "../../etc/passwd", "line 7: FormBg: '../../etc/passwd' is not a plain file name"},
      {"FormBg", "/etc/passwd", "is not a plain file name"},
      {"FormBg", "..", "is not a plain file name"},
      {"FormBg", "a\\b.png", "is not a plain file name"},
      {"FormBg", nullptr, "FormBg is missing"},
  };
  // The default picture exists, so a FormBg that is taken, even an empty one, resolves to
  // skin_bk_leaf.jpg.
  WriteFile(Folder() + "Default/skin_bk_leaf.jpg", "x");
  for (const TCase& c : cases) {
    std::string body;
    for (const auto& [name, value] : sound) {
      if (name != c.Element)
        body += "<" + name + ">" + value + "</" + name + ">\n";
      else if (c.Text)
        body += "<" + name + ">" + c.Text + "</" + name + ">\n";
      else
        body += "\n";  // keeps the lines of the other elements
    }
    WriteFile(ConfigFile(), ThemeText(body));
    auto res = std::make_unique<TQxSkinRes>(nullptr);
    res->Form()->Lock();
    SetAll(*res->Form());
    // gHSB is set after SetAll, so an HSB element that was not taken reads 1 or 2 rather than a
    // file value.
    gHSB = {1, 2, 3};
    res->Form()->SetCustomPicture(u"/old.png");
    res->Form()->SetCustomPictureName(u"old.png");
    res->Form()->UnLock();
    try {
      res->Load();
      ADD_FAILURE() << c.Element << ": no error";
    } catch (const EQxThemeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(ConfigFile()), std::string::npos) << e.what();
    }
    const TQxFormSkinRes& f = *res->Form();
    const std::string el = c.Element;
    // Each field holds the file's value unless it belongs to the rejected element, which keeps the
    // value set before the load.
    EXPECT_EQ(f.Style(), el == "Style" ? ssPicture : ssColor) << el;
    EXPECT_EQ(f.TitleHeight(), el == "TitleHeight" ? 31 : 40) << el;
    EXPECT_EQ(f.Color(), el == "Color" ? 255 : 456) << el;
    EXPECT_EQ(f.FramWidth(), el == "FramWidth" ? 3 : 4) << el;
    EXPECT_EQ(f.HitTestWidth(), el == "HitTestWidth" ? 6 : 7) << el;
    EXPECT_EQ(gHSB.H, el == "HSB_H" ? 1 : 20) << el;
    EXPECT_EQ(gHSB.S, el == "HSB_S" ? 2 : -30) << el;
    EXPECT_EQ(f.CustomPictureName(), el == "FormBg" ? u"old.png" : u"skin_bk_leaf.jpg") << el;
    EXPECT_FALSE(f.Locked()) << el;
    // Unlike a damaged document, a file with one rejected element stays in place, and no .bad-
    // copy is made.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"Config.xml", "Default"})) << "the file stays: " << el;
  }
}

// Creating the component (and reading it from a form) loads automatically:
// failures go to the application's handler, once, and nothing escapes.
TEST_F(TThemeFileTest, AutomaticLoadsReportThroughTheApplication) {
  std::vector<std::string> reports;
  Application->OnException = [&](TObject*, const std::exception& e) { reports.push_back(e.what()); };
  WriteFile(ConfigFile(), "<QxSkinRes><Config>");
  std::unique_ptr<TQxSkinRes> res;
  // The constructor loads automatically. The damaged document goes to OnException instead of
  // throwing.
  ASSERT_NO_THROW(res = std::make_unique<TQxSkinRes>(nullptr));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("damaged"), std::string::npos) << reports[0];
  // The damaged file was moved aside, so Loaded finds nothing and reports nothing. The defaults,
  // such as TitleHeight 27, remain.
  res->Loaded();  // the file was kept aside: nothing more to report
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(res->Form()->TitleHeight(), 27);
  WriteFile(ConfigFile(), ThemeText("<TitleHeight>x</TitleHeight>"));
  EXPECT_THROW(res->Load(), EQxThemeError);  // a direct Load raises
  // An element error leaves the file in place, so Loaded reports it again. That makes a second
  // report.
  res->Loaded();
  EXPECT_EQ(reports.size(), 2u);
  // The handler is cleared because it captures the local reports vector.
  Application->OnException = nullptr;
}

TEST_F(TThemeFileTest, SaveCreatesTheFolderKeepsADamagedFileAndRaisesWhenItCannotWrite) {
  // None of a/b/Skin/ exists yet, so Save has to create the whole chain.
  const std::string nested = Folder() + "a/b/Skin/";
  setenv("QX_SKIN_DIR", nested.c_str(), 1);
  {
    TQxSkinRes res(nullptr);
    res.Save();
    EXPECT_TRUE(std::filesystem::is_regular_file(nested + "Config.xml"));
    WriteFile(nested + "Config.xml", "damaged");
    // Saving over a damaged file keeps its bytes in exactly one .bad- copy, leaves no .tmp- file
    // behind and writes fresh content with the default TitleHeight 27.
    res.Save();
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(nested)) {
      const std::string name = e.path().filename();
      if (name.rfind("Config.xml.bad-", 0) == 0) kept += ReadFile(e.path()) == "damaged";
      EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
    EXPECT_EQ(kept, 1);
    EXPECT_NE(ReadFile(nested + "Config.xml").find("<TitleHeight>27</TitleHeight>"), std::string::npos);
  }
  WriteFile(Folder() + "file", "x");
  // A regular file is used as a folder component, so the folder cannot be created and Save throws.
  setenv("QX_SKIN_DIR", (Folder() + "file/Skin").c_str(), 1);
  TQxSkinRes res(nullptr);
  EXPECT_THROW(res.Save(), EQxThemeError);
}

}  // namespace
}  // namespace qx::test
