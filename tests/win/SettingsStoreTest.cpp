// The settings store: round trips of both value kinds, nested keys, hostile
// names and values, atomic writes, a damaged file reported and kept, writers
// in several processes, and the leftovers of writers that died.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/win/SettingsStore.h"

namespace qx {
namespace {

// A private folder with the store's file in it, removed afterwards.
struct TSettingsFixture : ::testing::Test {
  // A fresh folder per test from mkdtemp.
  std::string Dir;
  // The file sits in a subfolder that does not exist yet, so the first save has to create it.
  std::string File;
  void SetUp() override {
    // In memory where there is such a folder: the many saves of the writer
    // tests need not wait for a disk.
    std::string templ = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    // mkdtemp needs the trailing XXXXXX and rewrites them in place, which is why it is handed
    // templ.data(), a writable buffer.
    templ += "/qx-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    Dir = templ;
    File = Dir + "/sub/registry";
    // Points the classic Reg* calls at this file; setting it again makes them open a new store on
    // the same file.
    detail::SetSettingsFile(File);
  }
  void TearDown() override {
    // The classic calls are pointed away from the file before it is removed.
    detail::SetSettingsFile("");
    // Only plain files in sub are unlinked; a test that puts a folder there has to remove that
    // folder itself.
    for (const std::string& name : Entries(Dir + "/sub")) ::unlink((Dir + "/sub/" + name).c_str());
    ::rmdir((Dir + "/sub").c_str());
    ::rmdir(Dir.c_str());
  }
  // Names without "." and "..", sorted so they can be compared with fixed lists; a missing folder
  // gives an empty list.
  static std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
      ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }
};

TEST_F(TSettingsFixture, RoundTripOfBothKindsAndNestedKeys) {
  // Newlines, quotes, backslashes, control characters and text shaped like key and value lines:
  // each must be escaped on save, or reloading would read them as syntax.
  const String hostile = u"line1\nline2\r\t\"quoted\" back\\slash \x01\x7f 中文 \U0001F600 "
                         u"\n\"] key \"Software\"\nsz \"x\" \"y\"";
  String lone = u"a";
  // 0xD800 is a high surrogate with no low surrogate after it.
  lone += char16_t(0xD800);  // a lone surrogate survives too
  {
    // This store goes out of scope at the closing brace; the store opened after it can only see
    // what reached the file.
    TSettingsStore store(File);
    store.WriteString(u"Software\\QxSkin", u"InstallDir", u"/opt/qx");
    store.WriteInteger(u"Software\\QxSkin", u"Count", 4294967295u);
    // The empty name is the key's default value; the in-between key Deep is created along the way.
    store.WriteString(u"Software\\QxSkin\\Deep\\Deeper", u"", u"default value");
    store.WriteString(u"Software\\QxSkin", hostile, hostile);
    store.WriteString(u"Software\\Other", u"lone", lone);
    // Differing only in ASCII case, this overwrites Count with 7 while the listing keeps the first
    // spelling, "Count".
    store.WriteInteger(u"software\\qxskin", u"count", 7);  // names ignore ASCII case
  }
  TSettingsStore store(File);
  EXPECT_EQ(store.ReadString(u"Software\\QxSkin", u"InstallDir"), String(u"/opt/qx"));
  EXPECT_EQ(store.ReadInteger(u"SOFTWARE\\QXSKIN", u"COUNT"), 7u);
  EXPECT_EQ(store.ReadString(u"Software\\QxSkin\\Deep\\Deeper", u""), String(u"default value"));
  EXPECT_EQ(store.ReadString(u"Software\\QxSkin", hostile), hostile);
  EXPECT_EQ(store.ReadString(u"Software\\Other", u"lone"), lone);
  // The hostile value forged no key and no value.
  EXPECT_EQ(store.SubKeyNames(u""), (std::vector<String>{u"Software"}));
  // Subkeys come back in the order they were made, not sorted: QxSkin before Other.
  EXPECT_EQ(store.SubKeyNames(u"Software"), (std::vector<String>{u"QxSkin", u"Other"}));
  EXPECT_EQ(store.ValueNames(u"Software\\QxSkin"), (std::vector<String>{u"InstallDir", u"Count", hostile}));
  // Kinds are kept apart; missing values fall back.
  EXPECT_EQ(store.ReadInteger(u"Software\\QxSkin", u"InstallDir"), std::nullopt);
  EXPECT_EQ(store.ReadString(u"Software\\QxSkin", u"Missing", u"fb"), u"fb");
  EXPECT_EQ(store.ReadInteger(u"Nowhere", u"x", 5), 5u);
  // Deleting.
  EXPECT_TRUE(store.DeleteValue(u"Software\\QxSkin", u"InstallDir"));
  EXPECT_FALSE(store.DeleteValue(u"Software\\QxSkin", u"InstallDir"));
  // Deleting a key removes its whole subtree, Deep included.
  EXPECT_TRUE(store.DeleteKey(u"Software\\QxSkin"));
  EXPECT_FALSE(store.KeyExists(u"Software\\QxSkin\\Deep"));
  EXPECT_TRUE(store.KeyExists(u"Software\\Other"));
  // The file is private to the user and no temporary file is left behind.
  struct stat st {};
  ASSERT_EQ(::stat(File.c_str(), &st), 0);
  // Only the owner may read or write the file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Next to the file only its lock remains; a save leaves no temporary file behind.
  EXPECT_EQ(Entries(Dir + "/sub"), (std::vector<std::string>{"registry", "registry.lock"}));
}

TEST_F(TSettingsFixture, SerializeAndParseAgree) {
  detail::TSettingsKey root;
  // Fields in order: kind, name, string data, integer data.
  root.Values.push_back({detail::TSettingsValue::Dword, u"rootvalue", u"", 12});
  detail::TSettingsKey* a = root.AddSubKey(u"A \"b\"");
  a->Values.push_back({detail::TSettingsValue::Sz, u"", u"\\u{41}", 0});
  a->AddSubKey(u"Empty child");
  const std::string text = detail::SerializeSettings(root);
  EXPECT_EQ(text,
            "qxskin-settings 1\n"
            "key\n"
            "dword \"rootvalue\" 12\n"
            "key \"A \\\"b\\\"\"\n"
            "sz \"\" \"\\\\u{41}\"\n"
            "key \"A \\\"b\\\"\" \"Empty child\"\n");
  auto back = detail::ParseSettings(text);
  // Serializing the parsed tree gives back the same text byte for byte.
  EXPECT_EQ(detail::SerializeSettings(*back), text);
}

TEST_F(TSettingsFixture, BadInputIsRejectedWithItsLine) {
  // Each case must throw: wrong header, a newline inside quotes, a raw control character, an
  // unknown escape, a code point above 0x10FFFF, a dword above 32 bits, a negative dword, an empty
  // key name, a backslash inside a key name, bytes that are not valid UTF-8, extra text after a
  // value, and an unknown directive.
  const char* cases[] = {
      "not a settings file\n",
      "qxskin-settings 1\nkey \"a\nb\"\n",
      "qxskin-settings 1\nsz \"a\" \"\x01\"\n",
      "qxskin-settings 1\nsz \"a\" \"\\q\"\n",
      "qxskin-settings 1\nsz \"a\" \"\\u{110000}\"\n",
      "qxskin-settings 1\ndword \"a\" 4294967296\n",
      "qxskin-settings 1\ndword \"a\" -1\n",
      "qxskin-settings 1\nkey \"\"\n",
      "qxskin-settings 1\nkey \"a\\\\b\"\n",
      "qxskin-settings 1\nsz \"a\" \"\xC0\xAF\"\n",
      "qxskin-settings 1\nsz \"a\" \"b\" extra\n",
      "qxskin-settings 1\nremove \"everything\"\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_THROW(detail::ParseSettings(text), ESettingsError);
  }
  try {
    detail::ParseSettings("qxskin-settings 1\n\n# note\nbogus\n");
    FAIL();
  } catch (const ESettingsError& e) {
    EXPECT_STREQ(e.what(), "line 4: unknown line");
  }
}

TEST_F(TSettingsFixture, DamagedFileIsReportedAndKeptAside) {
  ::mkdir((Dir + "/sub").c_str(), 0700);
  const std::string damaged = "qxskin-settings 1\nkey \"Software\"\nsz \"v\" \"unterminated\n";
  Write(File, damaged);
  try {
    // Opening must throw ESettingsCorrupt, and its message names the bad line and the ".bad-"
    // copy.
    TSettingsStore store(File);
    FAIL() << "a damaged file must be reported";
  } catch (const ESettingsCorrupt& e) {
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(".bad-"), std::string::npos) << e.what();
  }
  std::vector<std::string> entries = Entries(Dir + "/sub");
  ASSERT_EQ(entries.size(), 2u);
  // The damaged file moves to a name beginning with registry.bad-, its bytes unchanged, and no
  // longer sits under its own name.
  EXPECT_EQ(entries[0].rfind("registry.bad-", 0), 0u);
  EXPECT_EQ(Content(Dir + "/sub/" + entries[0]), damaged);
  EXPECT_EQ(entries[1], "registry.lock");

  // The classic calls report it too, then go on with a fresh store; the copy stays.
  Write(File, damaged);
  HKEY key = nullptr;
  // The Reg* calls report the damage as ERROR_REGISTRY_CORRUPT and move the file aside; the create
  // after it then starts on an empty store, hence REG_CREATED_NEW_KEY.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_REGISTRY_CORRUPT);
  DWORD disposition = 0;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  RegCloseKey(key);
  entries = Entries(Dir + "/sub");
  // Two bad copies, one per time the damaged file was written here, plus the new file and the
  // lock.
  ASSERT_EQ(entries.size(), 4u);  // two kept copies, the new file and the lock
  for (const std::string& name : entries) {
    if (name.rfind("registry.bad-", 0) == 0) {
      EXPECT_EQ(Content(Dir + "/sub/" + name), damaged);
    }
  }
}

TEST_F(TSettingsFixture, UnreadableFileIsNeverOverwritten) {
  // A settings "file" that cannot be read (here: a folder in its place) is
  // reported, and no write replaces it.
  ::mkdir((Dir + "/sub").c_str(), 0700);
  ::mkdir(File.c_str(), 0700);
  Write(File + "/inside", "keep");
  // A folder in the file's place also counts as corrupt, but nothing is moved aside.
  EXPECT_THROW(TSettingsStore store(File), ESettingsCorrupt);
  HKEY key = nullptr;
  // A create refuses as well instead of starting a fresh store over it.
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(Content(File + "/inside"), "keep");
  // Only the folder itself and the lock: no bad copy and no new file.
  EXPECT_EQ(Entries(Dir + "/sub"), (std::vector<std::string>{"registry", "registry.lock"}));
  ::unlink((File + "/inside").c_str());
  ::rmdir(File.c_str());
}

TEST_F(TSettingsFixture, ClassicCalls) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\QxSkin", 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  const String dir = u"/opt/中文";
  // The size of a REG_SZ value is in bytes with the terminator: "/opt/中文" is 7 units, so (7 + 1) *
  // 2 = 16.
  EXPECT_EQ(RegSetValueEx(key, u"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(dir.c_str()),
                          DWORD((dir.size() + 1) * 2)),
            ERROR_SUCCESS);
  const DWORD number = 1234;
  EXPECT_EQ(RegSetValueEx(key, u"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
  // A REG_DWORD must be exactly 4 bytes; 3 is refused.
  EXPECT_EQ(RegSetValueEx(key, u"Bad", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 3),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // A handle stops working once closed, so closing it again fails.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

  // Another process (a new store on the same file) sees it.
  detail::SetSettingsFile(File);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\QxSkin", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  // With no buffer the call returns the type and the size needed.
  EXPECT_EQ(RegQueryValueEx(key, u"InstallDir", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, DWORD((dir.size() + 1) * 2));
  char16_t small[2];
  size = sizeof(small);
  // A 4-byte buffer is shorter than the 16 bytes needed.
  EXPECT_EQ(RegQueryValueEx(key, u"InstallDir", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  char16_t buffer[64];
  size = sizeof(buffer);
  EXPECT_EQ(RegQueryValueEx(key, u"InstallDir", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(String(buffer), dir);
  DWORD read = 0;
  size = 4;
  EXPECT_EQ(RegQueryValueEx(key, u"Number", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(read, 1234u);
  EXPECT_EQ(RegQueryValueEx(key, u"Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);

  char16_t name[32];
  DWORD nameSize = 32;
  // Values are listed in the order they were made: InstallDir is 0 and Number is 1, and index 2 is
  // past the end.
  EXPECT_EQ(RegEnumValue(key, 1, name, &nameSize, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(String(name), u"Number");
  nameSize = 32;
  EXPECT_EQ(RegEnumValue(key, 2, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  EXPECT_EQ(RegDeleteValue(key, u"Number"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key, u"Number"), ERROR_FILE_NOT_FOUND);
  HKEY software = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &software), ERROR_SUCCESS);
  nameSize = 32;
  EXPECT_EQ(RegEnumKeyEx(software, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(String(name), u"QxSkin");
  // RegDeleteKey refuses a key that still has subkeys; RegDeleteTree below removes the whole
  // subtree.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Software"), ERROR_ACCESS_DENIED);  // has a subkey
  EXPECT_EQ(RegDeleteKey(software, u"QxSkin"), ERROR_SUCCESS);
  // The open handle now names a deleted key.
  EXPECT_EQ(RegQueryValueEx(key, u"InstallDir", nullptr, &type, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\QxSkin", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, u"Software"), ERROR_SUCCESS);
  RegCloseKey(software);
  // An id that is not an open key.
  EXPECT_EQ(RegOpenKeyEx(HandleFromId<HKEY>(42), u"x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
}

TEST_F(TSettingsFixture, DefaultPathFollowsTheEnvironment) {
  // The fixed file is cleared for this test and set back at its end.
  detail::SetSettingsFile("");
  const char* saved = std::getenv("QX_SETTINGS_FILE");
  const std::string keep = saved ? saved : "";
  ::unsetenv("QX_SETTINGS_FILE");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string keepXdg = xdg ? xdg : "";
  ::setenv("XDG_CONFIG_HOME", "/somewhere", 1);
  // With no QX_SETTINGS_FILE, the path is a fixed subpath under XDG_CONFIG_HOME.
  EXPECT_EQ(TSettingsStore::DefaultPath(), "/somewhere/qxskin/registry");
  ::setenv("QX_SETTINGS_FILE", "/else/file", 1);
  // QX_SETTINGS_FILE wins over XDG_CONFIG_HOME.
  EXPECT_EQ(TSettingsStore::DefaultPath(), "/else/file");
  auto restore = [](const char* name, const std::string& value) {
    if (value.empty())
      ::unsetenv(name);
    else
      ::setenv(name, value.c_str(), 1);
  };
  restore("QX_SETTINGS_FILE", keep);
  restore("XDG_CONFIG_HOME", keepXdg);
  detail::SetSettingsFile(File);
}

// Runs body(i) in `count` child processes that start together; true when all
// of them ended with success.
bool RunInProcesses(int count, const std::function<void(int)>& body) {
  // A start barrier: each child blocks reading the pipe until the parent closes the write end, and
  // the read then returns end of file in every child at once.
  int start[2];
  if (::pipe(start) != 0) return false;
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(start[1]);
      char byte;
      // A read cut short by a signal is retried; end of file ends the wait.
      while (::read(start[0], &byte, 1) < 0 && errno == EINTR) {
      }
      int status = 0;
      try {
        // An exception becomes exit status 1; _exit leaves the child without running the test
        // framework's teardown in it.
        body(i);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "child %d: %s\n", i, e.what());
        status = 1;
      }
      ::_exit(status);
    }
    // A failed fork is not counted; the size check below then reports failure.
    if (pid > 0) children.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);  // go
  // Every child is waited for even after a failure, so none is left behind.
  bool ok = int(children.size()) == count;
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    // Success only when the child exited normally with status 0.
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

TEST_F(TSettingsFixture, WritersInTwoProcessesLoseNoUpdate) {
  constexpr int kEach = 200;
  struct TCase {
    const char* Name;
    bool SharedStore;  // the children inherit one store opened before the fork
  };
  for (const TCase& c : {TCase{"a store per process", false}, TCase{"a store opened before the fork", true}}) {
    SCOPED_TRACE(c.Name);
    ::unlink(File.c_str());
    // Opened before the fork, so in the shared case both children inherit this store, yet each
    // child's copy never saw the other child's writes, which must survive anyway.
    TSettingsStore parent(File);
    parent.WriteString(u"Software\\Race", u"started", u"yes");
    const bool ok = RunInProcesses(2, [&](int child) {
      std::unique_ptr<TSettingsStore> own;
      if (!c.SharedStore) own = std::make_unique<TSettingsStore>(File);
      TSettingsStore& store = c.SharedStore ? parent : *own;
      for (int n = 0; n < kEach; ++n)
        store.WriteInteger(u"Software\\Race", FromUtf8("p" + std::to_string(child) + "-" + std::to_string(n)),
                           uint32_t(n));
    });
    ASSERT_TRUE(ok);
    TSettingsStore after(File);
    const std::vector<String> names = after.ValueNames(u"Software\\Race");
    // 2 * 200 = 400 child values plus "started": 401.
    EXPECT_EQ(names.size(), size_t(2 * kEach + 1));
    int lost = 0;
    for (int child = 0; child < 2; ++child)
      for (int n = 0; n < kEach; ++n)
        if (after.ReadInteger(u"Software\\Race", FromUtf8("p" + std::to_string(child) + "-" + std::to_string(n))) !=
            uint32_t(n))
          ++lost;
    // Every value must hold the number its child wrote.
    EXPECT_EQ(lost, 0);
  }
}

TEST_F(TSettingsFixture, OpeningRemovesTemporaryFilesOfDeadWritersOnly) {
  ::mkdir((Dir + "/sub").c_str(), 0700);
  // The child exits at once and is reaped, so its pid names a writer that is no longer running.
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string gone = std::to_string(dead);
  const std::string self = std::to_string(::getpid());
  // The parent of this test process is still running.
  const std::string alive = std::to_string(::getppid());
  struct TCase {
    std::string Name;
    bool Removed;
  };
  const TCase cases[] = {
      {"registry.tmp-" + gone + "-0", true},      // its writer died mid-save
      {"registry.tmp-" + self + "-7", true},      // an earlier process with our id: no save of ours is running
      {"registry.tmp-" + alive + "-1", false},    // its writer is still at work
      {"registry.tmp-" + gone + "-0.keep", false},  // not our pattern
      {"registry.tmp-" + gone, false},
      {"registry.tmp-x-1", false},
      {"other.tmp-" + gone + "-0", false},        // another file's temporary
  };
  // Each listed file is written with "partial" before the store opens.
  for (const TCase& c : cases) Write(Dir + "/sub/" + c.Name, "partial");
  // Not a regular file: left alone even with our pattern.
  const std::string link = "registry.tmp-" + gone + "-2";
  // A dangling link with a matching name: not a regular file, so it must stay.
  ASSERT_EQ(::symlink("/nonexistent", (Dir + "/sub/" + link).c_str()), 0);
  // A valid settings file for the store to open.
  Write(File, "qxskin-settings 1\nkey \"A\"\ndword \"x\" 1\n");

  // Opening is what cleans up leftovers, and the file is still read normally.
  TSettingsStore store(File);
  EXPECT_EQ(store.ReadInteger(u"A", u"x"), 1u);
  const std::vector<std::string> entries = Entries(Dir + "/sub");
  auto present = [&](const std::string& name) {
    return std::find(entries.begin(), entries.end(), name) != entries.end();
  };
  // Only names exactly of the form registry.tmp-<pid>-<number>, whose writer is not running, are
  // removed.
  for (const TCase& c : cases) EXPECT_EQ(present(c.Name), !c.Removed) << c.Name;
  EXPECT_TRUE(present(link));
  EXPECT_TRUE(present("registry"));
}

}  // namespace
}  // namespace qx
