// The theme file's format and storage, below the theme component: reading a
// Config.xml into plain values (each with its problem, if any), writing the
// values in the fixed element order, atomic replacement under an advisory
// lock, and keeping a damaged file aside. Internal to forms/.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace qx::detail {

// One integer element: its value, or why it was not taken.
struct TQxThemeInt {
  int64_t Value = 0;
  std::string Problem;  // empty = taken
};

// The values of QxSkinRes/Config/Custom/Form, in the file's order.
struct TQxThemeValues {
  TQxThemeInt Style;
  std::string FormBg;  // UTF-8; a plain file name or empty
  std::string FormBgProblem;
  TQxThemeInt DefaultSkinOrder, HitTestWidth, GradientHeight, TitleHeight, TitlerColor, Color, FramWidth;
  TQxThemeInt HSB_H, HSB_S, HSB_B;
};

struct TQxThemeRead {
  enum TOutcome {
    Read,        // Values hold what the file says (some may carry problems)
    Missing,     // there is no file
    Unreadable,  // the file exists but could not be read (left where it is)
    Damaged,     // not a theme file; kept aside (see Error)
  };
  TOutcome Outcome = Missing;
  TQxThemeValues Values;
  std::string Error;  // the report for Unreadable and Damaged
};

// The largest theme file read (a real one is well under a kilobyte).
inline constexpr size_t kQxThemeFileLimit = 1 << 20;

// Parses the text of a theme file. `name` is used in messages. Outcome is
// Read or Damaged (nothing is moved).
TQxThemeRead ParseQxTheme(std::string_view text, const std::string& name);
// The text the writer produces for `values` (their Problem fields are ignored).
std::string SerializeQxTheme(const TQxThemeValues& values);

// The theme file's document: reads and writes one file.
class TQxThemeDocument {
 public:
  TQxThemeDocument();
  ~TQxThemeDocument();
  TQxThemeDocument(const TQxThemeDocument&) = delete;
  TQxThemeDocument& operator=(const TQxThemeDocument&) = delete;

  // Reads `path`; a damaged file is renamed to <path>.bad-<timestamp>.
  TQxThemeRead Read(const std::string& path);
  // Writes `values` to `path` atomically (temporary file, sync, rename) under
  // the advisory lock <path>.lock, creating missing folders. An existing file
  // that is not a theme file is kept aside first. Raises EQxThemeError.
  void Write(const std::string& path, const TQxThemeValues& values);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// The design-time notice of a failed write ("Information", warning icon).
void ShowThemeDesignWriteFailure(const std::exception& e);

}  // namespace qx::detail
