#include "platform/gfx/JpegCodec.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jpeglib.h>
// after jpeglib.h: its macros use the library's types
#include <jerror.h>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/Exception.h"

// libjpeg reports fatal errors through the error manager's error_exit, which
// here copies the message and longjmps to the setjmp of the running phase.
// Every function that calls setjmp holds only plain data in its own frame and
// returns false when the library jumped back; the C++ objects live in the
// caller's frame, which a jump never crosses.

namespace qx {
namespace {

// A file with more scans than this is refused: a hostile progressive file can
// otherwise keep the decoder busy for minutes.
constexpr int kMaxScans = 500;

struct JpegErrorManager {
  jpeg_error_mgr Base{};  // first member: libjpeg sees only this part
  std::jmp_buf Jump;
  char Text[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->Text);
  std::longjmp(err->Jump, 1);
}

// Warnings are silent, except those saying that image data is missing: such a
// file is cut short and decoding it would show grey where the data should be.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  const int code = cinfo->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) OnJpegError(cinfo);
  cinfo->err->num_warnings++;
}

void OnJpegProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (dinfo->input_scan_number > kMaxScans) {
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    std::snprintf(err->Text, sizeof err->Text, "more than %d scans", kMaxScans);
    std::longjmp(err->Jump, 1);
  }
}

void InitErrorManager(JpegErrorManager& err) {
  jpeg_std_error(&err.Base);
  err.Base.error_exit = OnJpegError;
  err.Base.emit_message = OnJpegMessage;
}

// --- reading

struct JpegReader {
  jpeg_decompress_struct Info{};
  JpegErrorManager Error;
  jpeg_progress_mgr Progress{};
  bool Created = false;

  JpegReader() { InitErrorManager(Error); }
  ~JpegReader() {
    if (Created) jpeg_destroy_decompress(&Info);
  }
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;
};

bool IsCmyk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

bool ReadJpegHeader(JpegReader& reader, const uint8_t* data, size_t size) {
  if (setjmp(reader.Error.Jump)) return false;
  j_decompress_ptr cinfo = &reader.Info;
  cinfo->err = &reader.Error.Base;
  jpeg_create_decompress(cinfo);
  reader.Created = true;
  reader.Progress.progress_monitor = OnJpegProgress;
  cinfo->progress = &reader.Progress;
  // The whole-image coefficient buffers of a progressive file are the
  // library's big allocation; a request past this fails ("backing store").
  cinfo->mem->max_memory_to_use = long(std::min<uint64_t>(detail::MaxDecoderWorkingMemory(), LONG_MAX));
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  // CMYK cannot be converted by the library; it is delivered as is and converted below.
  cinfo->out_color_space = IsCmyk(cinfo->jpeg_color_space) ? JCS_CMYK : JCS_EXT_BGRA;
  return true;
}

// Sets the decoder up; a progressive file is read whole here, so a damaged
// one fails before memory is taken for its pixels.
bool StartJpegDecompress(JpegReader& reader) {
  if (setjmp(reader.Error.Jump)) return false;
  j_decompress_ptr cinfo = &reader.Info;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_width != cinfo->image_width || cinfo->output_height != cinfo->image_height ||
      cinfo->output_components != 4) {
    std::snprintf(reader.Error.Text, sizeof reader.Error.Text, "unexpected output layout");
    return false;
  }
  return true;
}

bool ReadJpegRows(JpegReader& reader, detail::TDecodedImage& image) {
  if (setjmp(reader.Error.Jump)) return false;
  j_decompress_ptr cinfo = &reader.Info;
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(image.Row(int(cinfo->output_scanline)));
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

// CMYK samples as C, M, Y, K bytes in each pixel -> opaque BGRA. Files written
// with the Adobe marker store the inks inverted (255 = no ink).
void ConvertCmyk(detail::TDecodedImage& image, bool inverted) {
  for (TColor32& pixel : image.Pixels) {
    uint8_t s[4];
    std::memcpy(s, &pixel, 4);
    if (!inverted)
      for (uint8_t& v : s) v = uint8_t(255 - v);
    const uint32_t k = s[3];
    pixel = Color32(uint8_t(detail::Div255(s[0] * k)), uint8_t(detail::Div255(s[1] * k)),
                    uint8_t(detail::Div255(s[2] * k)));
  }
}

[[noreturn]] void ThrowReadError(const JpegReader& reader) {
  // The library asks for "backing store" when its whole-image buffers would pass max_memory_to_use.
  if (reader.Error.Base.msg_code == JERR_NO_BACKING_STORE)
    throw EImageError("JPEG image of " + std::to_string(reader.Info.image_width) + " x " +
                      std::to_string(reader.Info.image_height) + " needs more than the " +
                      std::to_string(detail::MaxDecoderWorkingMemory()) + " bytes of working memory a decoder may take");
  throw EImageError(std::string("JPEG data is damaged: ") + reader.Error.Text);
}

// --- writing

struct JpegWriter {
  jpeg_compress_struct Info{};
  JpegErrorManager Error;
  unsigned char* Out = nullptr;  // malloc'ed by the library's memory destination
  unsigned long OutSize = 0;
  bool Created = false;

  JpegWriter() { InitErrorManager(Error); }
  ~JpegWriter() {
    if (Created) jpeg_destroy_compress(&Info);
    std::free(Out);
  }
  JpegWriter(const JpegWriter&) = delete;
  JpegWriter& operator=(const JpegWriter&) = delete;
};

bool WriteJpegImage(JpegWriter& writer, const TBitmap32& bitmap, const TJpegSaveOptions& options) {
  if (setjmp(writer.Error.Jump)) return false;
  j_compress_ptr cinfo = &writer.Info;
  cinfo->err = &writer.Error.Base;
  jpeg_create_compress(cinfo);
  writer.Created = true;
  jpeg_mem_dest(cinfo, &writer.Out, &writer.OutSize);
  cinfo->image_width = JDIMENSION(bitmap.Width());
  cinfo->image_height = JDIMENSION(bitmap.Height());
  cinfo->input_components = 4;
  cinfo->in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, options.Quality, TRUE);
  if (options.Progressive) jpeg_simple_progression(cinfo);
  jpeg_start_compress(cinfo, TRUE);
  while (cinfo->next_scanline < cinfo->image_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<TColor32*>(bitmap.ScanLine(int(cinfo->next_scanline))));
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

}  // namespace

bool IsJpegData(const uint8_t* data, size_t size) {
  return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

void LoadJpegFromMemory(const uint8_t* data, size_t size, TBitmap32& bitmap) {
  if (!IsJpegData(data, size)) throw EImageError("Not a JPEG image (the start-of-image marker is missing)");
  JpegReader reader;
  if (!ReadJpegHeader(reader, data, size)) ThrowReadError(reader);
  // The declared size, before the library allocates anything for it.
  detail::CheckImageSize("JPEG", reader.Info.image_width, reader.Info.image_height);
  if (!StartJpegDecompress(reader)) ThrowReadError(reader);
  detail::TDecodedImage image;
  image.Allocate("JPEG", reader.Info.output_width, reader.Info.output_height);
  if (!ReadJpegRows(reader, image)) ThrowReadError(reader);
  if (IsCmyk(reader.Info.jpeg_color_space)) ConvertCmyk(image, reader.Info.saw_Adobe_marker);
  image.MoveTo(bitmap);
}

void LoadJpegFromFile(const String& fileName, TBitmap32& bitmap) {
  const std::vector<uint8_t> bytes = detail::ReadWholeFile(fileName);
  try {
    LoadJpegFromMemory(bytes.data(), bytes.size(), bitmap);
  } catch (const EImageError& e) {
    throw EImageError(detail::ImageFileMessage("load", fileName, e.what()));
  }
}

std::vector<uint8_t> SaveJpegToMemory(const TBitmap32& bitmap, const TJpegSaveOptions& options) {
  if (bitmap.Empty()) throw EImageError("Cannot save an empty bitmap as JPEG");
  if (options.Quality < 1 || options.Quality > 100)
    throw EImageError("JPEG quality must be 1 to 100, not " + std::to_string(options.Quality));
  if (bitmap.Width() > 65500 || bitmap.Height() > 65500)
    throw EImageError("A JPEG image can be at most 65500 pixels wide and high");
  JpegWriter writer;
  if (!WriteJpegImage(writer, bitmap, options)) throw EImageError(std::string("Cannot encode JPEG: ") + writer.Error.Text);
  return std::vector<uint8_t>(writer.Out, writer.Out + writer.OutSize);
}

void SaveJpegToFile(const TBitmap32& bitmap, const String& fileName, const TJpegSaveOptions& options) {
  std::vector<uint8_t> bytes;
  try {
    bytes = SaveJpegToMemory(bitmap, options);
  } catch (const EImageError& e) {
    throw EImageError(detail::ImageFileMessage("save", fileName, e.what()));
  }
  detail::WriteWholeFile(fileName, bytes);
}

}  // namespace qx
