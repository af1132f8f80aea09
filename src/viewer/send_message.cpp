#include "viewer/send_message.h"

#include <algorithm>

#include "platform/output_target.h"
#include "platform/printer.h"
#include "scan/text_decoding.h"

namespace ms {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFormFeedEnd = "\f";
constexpr std::string_view kAddEnd = "\n\n\n\n\r\n";

bool endsWithFormFeed(const Key& key) { return isLetterKey(key, 'F'); }

int lastLine(int lineCount) { return std::clamp(lineCount, 0, kSlotLines); }

// "  Printing message to LPT1:" or "  Adding message to F3.SFT" in the steady action
// colour, the blinking diamond over its second blank.
void showDeviceAction(PassView& pv, bool printer, const std::string& entry) {
  Ui& ui = uiOf(pv);
  InfoLine& info = pv.info;
  info.actionColour = ui.palette.actionText;
  info.deviceActionShown = true;
  info.deviceActionText = std::string(printer ? "  Printing" : "  Adding") + " message to " + entry;
  redrawInfoLine(pv);
  showDeviceMark(ui.console.screen, ui.palette);
  renderNow(ui.console);  // a print job can take a while: show where it goes
}

// The lines as CR LF lines in the file's own bytes (what was read, not the glyphs it
// is shown as), then the ending the key chose.
std::string messageBytes(PassView& pv, const Key& key) {
  const Slot& slot = display(pv.view.buffer);
  const TextEncoding encoding = pv.reader.encoding;
  std::string bytes;
  for (int i = 1; i <= lastLine(screenOf(pv).lineCount); ++i) {
    bytes += decodes(encoding) ? fileBytesOf(slot.lines[i], slot.originals[i]) : slot.lines[i];
    bytes += kLineEnd;
  }
  bytes += endsWithFormFeed(key) ? kFormFeedEnd : kAddEnd;
  return bytes;
}

void writeMessage(PassView& pv, const std::string& entry, const Key& key) {
  const ErrorRoute& route = pv.errorRoute;
  OutputTarget target = guarded(route, [&] { return openOutputTarget(entry); });
  // In one write, so that a failure leaves the file as it was and a retry writes the
  // whole message again, never a part twice.
  const std::string message = messageBytes(pv, key);
  guarded(route, [&] { writeOutput(target, message); });
  guarded(route, [&] { closeOutput(target); });
}

}  // namespace

void sendMessage(PassView& pv, int addToIndex, const Key& key) {
  if (addToIndex < 0 || addToIndex >= static_cast<int>(pv.addToTable.size())) return;
  const std::string& entry = pv.addToTable[addToIndex];
  if (entry.empty()) return;
  // No message shown yet in this pass: nothing to send, and the key is refused as
  // E is then.
  if (screenOf(pv).lineCount == 0) {
    beep(uiOf(pv).console);
    return;
  }
  // Entry 0, or an add-to entry that names the printer.
  const bool printer = isPrinterDevice(entry);
  InfoLine& info = pv.info;
  int savedColour = info.actionColour;
  showDeviceAction(pv, printer, entry);
  // Given up: the handler has shown its message; the target closed as it went out of scope.
  runStep([&] { writeMessage(pv, entry, key); });
  info.actionColour = savedColour;
  info.deviceActionShown = false;
  info.deviceActionText.clear();
  redrawInfoLine(pv);
}

}  // namespace ms
