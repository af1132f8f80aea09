#pragma once
// Everything the message screen and its keys work on during a reading pass, as
// references into the records that own it: the pass's own records (buffer, screen,
// information line, reader, counters, the open download file) and the program's
// (settings, names, add-to table, error route).

#include <functional>

#include "config/configuration.h"
#include "platform/dos_error.h"
#include "scan/reader.h"
#include "state/download_names.h"
#include "text/text_file.h"
#include "viewer/info_line.h"
#include "viewer/message_screen.h"

namespace ms {

// The records a pass creates fresh and drops at its end.
struct PassRecords {
  MessageBuffer buffer;
  MessageScreen screen;
  InfoLine info;
  Reader reader;
  PassCounters counters;
  TextFile file;  // the download file, open for the whole pass
};

struct PassView;

// The operations of keys that a folder above the viewer provides (help). Empty: the
// key does nothing visible.
struct ScreenOperations {
  std::function<void(PassView&)> showHelp;
  // lineByLine reads every unit line by line, for tests that hold the walk in the
  // block against it.
  UnitReading unitReading = UnitReading::inBlock;
};

struct PassView {
  MessageView view;  // ui, buffer, screen, the page flags
  InfoLine& info;
  Reader& reader;
  PassCounters& counters;
  TextFile& file;
  const Profile& profile;
  DownloadNames& names;
  const AddToTable& addToTable;
  const ErrorRoute& errorRoute;
  const ScreenOperations& operations;
};

inline Ui& uiOf(PassView& pv) { return pv.view.ui; }
inline MessageScreen& screenOf(PassView& pv) { return pv.view.screen; }

// The information line's figures as they stand.
InfoFigures infoFigures(const PassView& pv);
// The whole information line on the active text page.
void redrawInfoLine(PassView& pv);

}  // namespace ms
