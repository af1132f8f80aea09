#pragma once
// mailsift-scan --list: one line a message with where it is and what its header lines
// say (read as --mbox reads them), as aligned columns for a terminal, tab-separated
// fields for a pipe, or JSON objects.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_scan.h"
#include "batch/board_date.h"

namespace ms {

enum class ListForm { columns, tabs, json };

// The widths of the columns that depend on the files named, so that every file's
// lines line up with the heading.
struct ListLayout {
  size_t fileWidth = 4;
  size_t numberWidth = 3;
  size_t startWidth = 5;
  size_t nameWidth = 18;     // From and To
  size_t subjectWidth = 40;  // what the terminal leaves
};

// The layout for the files named (their printable names and sizes) on a terminal of
// `columns`: From and To a third each of what the other columns leave, 18 at most,
// and the subject the rest.
ListLayout listLayoutFor(const std::vector<std::string>& paths, int columns);

// The heading of the columns: for a terminal only.
void writeListHeading(std::ostream& out, const ListLayout& layout);

// The lines of one capture. `file` is its name as shown (printable on a terminal);
// `hitColors` (SGR parameters, or empty) marks the hits that fall in From, To or
// Subject, as the messages' hits are marked.
class ListWriter {
 public:
  ListWriter(std::ostream& out, std::string file, ListForm form, DateOrder order, ListLayout layout,
             std::string hitColors);
  // A writer as `like` is, onto `out`.
  ListWriter(std::ostream& out, const ListWriter& like);
  void write(const ShownUnit& unit);

 private:
  std::ostream& out_;
  std::string file_;
  ListForm form_;
  DateOrder order_;
  ListLayout layout_;
  std::string hitColors_;
  std::vector<std::string> lines_;  // kept, with their room, for the next message
};

}  // namespace ms
