/*
 * Turns the run's options and terminal into one OutputMode, then that mode into a FileOutput for
 * each file. The alternative held by the variant picks the matching outputOf overload, which
 * returns the callbacks that write the file. shownOn takes a stream and returns a sink bound to
 * it, so units can go to the run's output or to a piece's own stream. The callbacks keep
 * references to the mode or the names, so those must outlive the FileOutput.
 */
#include "batch/scan_output_mode.h"

#include <memory>

#include "batch/hit_colors.h"
#include "batch/mbox_output.h"
#include "batch/scan_output.h"

namespace ms {

// A failed stream stays failed until it is cleared, so one call after several writes catches a
// failure in any of them.
void requireWritten(std::ostream& out) {
  if (!out) throw OutputFailed{};
}

OutputMode outputModeFor(const ScanOptions& o, const ScanTerminal& terminal) {
  const std::string hitColors = hitColorsFor(o.color, terminal.stdoutIsTerminal, terminal.colors);
  switch (o.output) {
    case ScanOutput::messages: {
      // With byTerminal, a terminal gets glyphs and a pipe or a regular file gets the capture's
      // bytes; the other two values hold wherever the output goes.
      const bool glyphs = o.text == ScanText::byTerminal ? terminal.stdoutIsTerminal : o.text == ScanText::glyphs;
      return MessagesOutput{glyphs, hitColors};
    }
    case ScanOutput::json: return JsonOutput{};
    case ScanOutput::mbox: return MboxOutput{};
    case ScanOutput::list:
      return ListOutput{terminal.stdoutIsTerminal ? ListForm::columns : ListForm::tabs,
                        listLayoutFor(o.files, terminal.columns), hitColors};
    case ScanOutput::listJson: return ListOutput{ListForm::json, ListLayout{}, ""};
    case ScanOutput::count: return CountsOutput{false};
    case ScanOutput::countJson: return CountsOutput{true};
  }
  return MessagesOutput{};
}

void writeRunHeading(std::ostream& out, const OutputMode& mode) {
  if (const auto* list = std::get_if<ListOutput>(&mode); list && list->form == ListForm::columns)
    writeListHeading(out, list->layout);
}

namespace {

// What every file's output is opened with.
struct FileNames {
  const std::string& path;
  const std::string& shownName;
  std::ostream& out;
  TextFile& file;
};

FileOutput outputOf(const MessagesOutput& mode, const FileNames&) {
  return {[&mode](std::ostream& to) -> ShownUnitSink {
            return [&to, &mode](const ShownUnit& u) {
              writeMessage(to, u, mode.glyphs, mode.hitColors);
              requireWritten(to);
            };
          },
          {}};
}

FileOutput outputOf(const JsonOutput&, const FileNames& f) {
  // Binds path to the caller's string and not to the FileNames, which is gone once fileOutputFor
  // returns.
  return {[&path = f.path](std::ostream& to) -> ShownUnitSink {
            return [&to, &path](const ShownUnit& u) {
              writeUnitJson(to, path, u);
              requireWritten(to);
            };
          },
          {}};
}

FileOutput outputOf(const MboxOutput&, const FileNames& f) {
  // Made once for the file, because finding its order of dates means reading it; each sink then
  // builds a writer of its own from this one, for its own stream.
  const auto like = std::make_shared<const MboxWriter>(mboxWriterFor(f.out, f.path, f.file));
  return {[like](std::ostream& to) -> ShownUnitSink {
            return [&to, writer = std::make_shared<MboxWriter>(to, *like)](const ShownUnit& u) {
              writer->write(u);
              requireWritten(to);
            };
          },
          {},
          true,
          ShownLines::inPlace};
}

FileOutput outputOf(const ListOutput& mode, const FileNames& f) {
  const bool json = mode.form == ListForm::json;
  // JSON takes the path as named, the other forms the name as the terminal shows it.
  const auto like = std::make_shared<const ListWriter>(f.out, json ? f.path : f.shownName, mode.form,
                                                       dateOrderOfCapture(f.file), mode.layout, mode.hitColors);
  return {[like](std::ostream& to) -> ShownUnitSink {
            return [&to, writer = std::make_shared<ListWriter>(to, *like)](const ShownUnit& u) {
              writer->write(u);
              requireWritten(to);
            };
          },
          {},
          false};
}

FileOutput outputOf(const CountsOutput& mode, const FileNames& f) {
  // The empty shownOn means no unit is written; the counts wait for afterPass, when the counters
  // are known.
  return {{},
          [json = mode.json, &path = f.path, &shownName = f.shownName](std::ostream& out, const PassCounters& c) {
            writeCounts(out, json ? std::string_view(path) : std::string_view(shownName), c, json);
          }};
}

}  // namespace

FileOutput fileOutputFor(const OutputMode& mode, const std::string& path, const std::string& shownName,
                         std::ostream& out, TextFile& file) {
  const FileNames names{path, shownName, out, file};
  return std::visit([&names](const auto& m) { return outputOf(m, names); }, mode);
}

}  // namespace ms
