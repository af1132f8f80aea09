// mailsift-scan --mbox: the dates boards write, the header lines of a message, the
// mboxrd quoting and the header encoding, and a whole run written byte for byte.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "batch/board_date.h"
#include "batch/mbox_output.h"
#include "batch/message_headers.h"
#include "batch/origin_address.h"
#include "batch/scan_cli.h"
#include "support/scratch_dir.h"

namespace ms {
namespace {

std::string shown(const std::optional<CivilTime>& t) {
  if (!t) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t->year, t->month, t->day, t->hour, t->minute,
                t->second);
  return text;
}

TEST(BoardDate, ReadsTheFormsBoardsWrite) {
  struct Case {
    const char* text;
    DateOrder order;
    const char* expected;
  };
  const DateOrder m = DateOrder::monthFirst, d = DateOrder::dayFirst;
  const Case cases[] = {
      {"12-05-91 14:22", m, "1991-12-05 14:22:00"},
      {"12-05-91 14:22", d, "1991-05-12 14:22:00"},
      {"05 Dec 91 14:22:10", m, "1991-12-05 14:22:10"},
      {"05-02-90  08:15", m, "1990-05-02 08:15:00"},
      {"21-09-93 23:12", m, "1993-09-21 23:12:00"},  // 21 is no month, whatever the order
      {"04/16/90 1:02pm", d, "1990-04-16 13:02:00"},  // nor is 16
      {"12:30 am 1-2-03", m, "2003-01-02 00:30:00"},  // a time just before the date is its own
      {"at 12:30 am, 1-2-03", m, "2003-01-02 00:00:00"},  // not with more between them
      {"Sun Jul 14 15:44:57 1991", m, "1991-07-14 15:44:57"},  // the hour is no year
      {"8:09 pm  Sat Nov 11, 1989", m, "1989-11-11 20:09:00"},
      {"1/12/88 at 2:17 pm", m, "1988-01-12 14:17:00"},
      {"04-02-90 (12:26)", m, "1990-04-02 12:26:00"},
      {"1:01:44 PM  09/08/1995", m, "1995-09-08 13:01:44"},
      {"12:11:34 AM  09/10/1995", d, "1995-10-09 00:11:34"},
      {"Sun Mar 23 11:44:57 Am", m, "none"},  // no year written: none made up
      {"Mar 23 11:44", m, "none"},
      {"5.12.1991 9:05", m, "1991-12-05 09:05:00"},   // dots: day first
      {"1991-12-05 14:22:10", m, "1991-12-05 14:22:10"},
      {"Thu, 5 Dec 1991 14:22:10 -0500", m, "1991-12-05 14:22:10"},
      {"Thursday 05-Dec-91 2:22 PM", m, "1991-12-05 14:22:00"},
      {"December 5, 1991", m, "1991-12-05 00:00:00"},
      {"Sept 30 02 12:00pm", m, "2002-09-30 12:00:00"},
      {"12-01-69", m, "2069-12-01 00:00:00"},  // two-digit years: 00 to 69 this century
      {"12-01-70", m, "1970-12-01 00:00:00"},
      {"29-02-92", m, "1992-02-29 00:00:00"},
      {"Msg #1 of 240  Date: 04-02-90 12:26", m, "1990-04-02 12:26:00"},
      {"04-02-90 25:61", m, "1990-04-02 00:00:00"},  // no real time: the date alone
      {"29-02-91", m, "none"},                     // no leap year
      {"31-04-90", m, "none"},
      {"13-13-90", m, "none"},
      {"00-10-90", m, "none"},
      {"Msg #12 of 240", m, "none"},
      {"Connected to 192.0.2.17...", m, "none"},
      {"call 555-12-345", m, "none"},  // three-digit year
      {"version 1.2.17b", m, "none"},
      {"May the force", m, "none"},
      {"", m, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(parseBoardDate(c.text, c.order)), c.expected) << c.text;
}

TEST(BoardDate, TellsTheOrderOfACapturesDates) {
  struct Case {
    const char* text;
    DateOrder expected;
  };
  const Case cases[] = {
      {"Date: 12-01-89\nDate: 12-13-89\n", DateOrder::monthFirst},
      {"Date: 21-09-93\nDate: 22-09-93\n", DateOrder::dayFirst},
      {"Date: 03-11-91\nDate: 04-11-91\nDate: 05-11-91\n", DateOrder::dayFirst},  // days apart, not months
      {"Date: 04-02-90\nDate: 04-03-90\nDate: 04-04-90\n", DateOrder::monthFirst},
      {"Datum: 03.11.91\n", DateOrder::dayFirst},
      {"Date: 13-01-90\n05-14-90\n05-15-90\n", DateOrder::monthFirst},  // the greater evidence
      {"no dates at all", DateOrder::monthFirst},
  };
  for (const Case& c : cases) EXPECT_EQ(dateOrderIn(c.text), c.expected) << c.text;
}

TEST(BoardDate, WritesMailDatesAndFromLineDates) {
  const CivilTime t{1990, 4, 2, 9, 5, 7};
  EXPECT_EQ(mailDate(t, "-0000"), "Mon, 02 Apr 1990 09:05:07 -0000");
  EXPECT_EQ(fromLineDate(t), "Mon Apr  2 09:05:07 1990");
  EXPECT_EQ(fromLineDate({2000, 2, 29, 23, 59, 59}), "Tue Feb 29 23:59:59 2000");
  EXPECT_EQ(mailDate(civilTimeOfUtc(0), "+0000"), "Thu, 01 Jan 1970 00:00:00 +0000");
  // A file's time may lie outside four digits of years: the year is written whole.
  EXPECT_EQ(mailDate(civilTimeOfUtc(253402300800), "+0000"), "Sat, 01 Jan 10000 00:00:00 +0000");
  EXPECT_EQ(fromLineDate(civilTimeOfUtc(253402300800)), "Sat Jan  1 00:00:00 10000");
  EXPECT_EQ(fromLineDate({999, 12, 31, 23, 59, 59}), "Tue Dec 31 23:59:59 0999");
}

struct HeaderCase {
  std::vector<std::string> lines;
  std::string from, to, subject, date;
};

// Of two labels for one field, a lower rank takes over and the same rank does not: the
// first holds, wherever the second stands.
TEST(MessageHeaders, OfTwoLabelsOfOneRankTheFirstHolds) {
  const HeaderCase cases[] = {
      {{"From: Hank Ostrow", "From: Arlo Penrose"}, "Hank Ostrow", "", "", "none"},
      {{"Subject: Modem troubles", "To: All  Subj: Re: Modem"}, "", "All", "Modem troubles", "none"},
      {{"De : Ren\xC3\xA9", "Von: J\xC3\xBCrgen", "From: Ottis"}, "Ottis", "", "", "none"},
      {{"An: Lena", "\xC3\x80 : Tous"}, "", "Lena", "", "none"},
      {{"Subj: first", "Re: second"}, "", "", "first", "none"},
      {{"Date: 04-02-90 10:31", "Posted: 05-02-90 08:15"}, "", "", "", "1990-04-02 10:31:00"},
  };
  for (const HeaderCase& c : cases) {
    const MessageHeaders h = findMessageHeaders(c.lines, DateOrder::monthFirst);
    EXPECT_EQ(std::tie(h.from, h.to, h.subject), std::tie(c.from, c.to, c.subject)) << c.lines[1];
    EXPECT_EQ(shown(h.date), c.date) << c.lines[1];
  }
}

// A label after two blanks is found wherever the two stand in a line, and only there:
// sixteen places at a time, and the last few on their own.
TEST(MessageHeaders, FindsALabelAfterTwoBlanksAnywhereInALine) {
  for (size_t before = 1; before < 40; ++before) {
    const std::string lead(before, 'x');
    for (const std::string& blanks : {std::string("  "), std::string("\t "), std::string(" \t")}) {
      const MessageHeaders h = findMessageHeaders({{lead + blanks + "To: Ottis" + std::string(before % 7, 'y')}},
                                                  DateOrder::monthFirst);
      EXPECT_EQ(h.to, "Ottis" + std::string(before % 7, 'y')) << before;
    }
    EXPECT_EQ(findMessageHeaders({{lead + " To: Ottis"}}, DateOrder::monthFirst).to, "") << before;
    EXPECT_EQ(findMessageHeaders({{lead + "  x To: Ottis"}}, DateOrder::monthFirst).to, "") << before;
  }
}

TEST(MessageHeaders, FindsTheLabelsOfTheFirstLines) {
  const HeaderCase cases[] = {
      {{"Msg #1 of 240  Date: 04-02-90 12:26", "From: Hank Ostrow", "To: Arlo Penrose", "Subj: Modem troubles", "",
        "From: not a header, the body"},
       "Hank Ostrow", "Arlo Penrose", "Modem troubles", "1990-04-02 12:26:00"},
      {{"From    : Bj\xC3\xB6rn \xC3\x85" "berg", "To      : Lena Voss", "Subject : Re: Modem", "Date    : 05-02-90  08:15"},
       "Bj\xC3\xB6rn \xC3\x85" "berg", "Lena Voss", "Re: Modem", "1990-05-02 08:15:00"},
      {{" Msg #: 1 of 36   Area: Net Chat", " Date : 04-02-90 10:31", " From : Hank Ostrow", " To   : Ottis Crane",
        " Subj : Upload ratios", "------"},
       "Hank Ostrow", "Ottis Crane", "Upload ratios", "1990-04-02 10:31:00"},
      // Two on a line, and a date label of its own.
      {{"From: Rufus Delacroix   To: Pia Santangelo", "Subject: File area", "Posted: 05-02-90", ""},
       "Rufus Delacroix", "Pia Santangelo", "File area", "1990-05-02 00:00:00"},
      // Re: stands for the subject only where no Subj: does.
      {{"==== Message 1 of 28 ====", "From Ottis Crane to Pia Santangelo", "Re: User meeting", ""},
       "", "", "User meeting", "none"},
      {{"Msg 3", "Re: old one", "Subj: new one"}, "", "", "new one", "none"},
      // French labels; the date unlabelled on the first line.
      {{"Message n\xC2\xB0" "1 de 3 -- 12-02-92 21:10", "De : Ren\xC3\xA9", "\xC3\x80 : Tous", "Objet : Le Caf\xC3\xA9"},
       "Ren\xC3\xA9", "Tous", "Le Caf\xC3\xA9", "1992-12-02 21:10:00"},
      // A label must begin the line or follow two blanks; an empty value is none.
      {{"Welcome, I said to: nobody", "From:", "Subj: x"}, "", "", "x", "none"},
      // Labels after '>', a "Time" label with the time before the date, and "at".
      {{"Message #48 of 64", "Subject: Misc. Systems   ", ">From :   Crusader {Level 50}  ", "To:      ALL  ",
        "Time:    1/12/88 at 2:17 pm", ""},
       "Crusader {Level 50}", "ALL", "Misc. Systems", "1988-01-12 14:17:00"},
      {{"[0] General Mail Msg # - 2666", "To      : ALL", "From    : T-FORCE", "Subject : mann",
        "Time    : 1:01:44 PM  09/08/1995", "hi everybody"},
       "T-FORCE", "ALL", "mann", "1995-09-08 13:01:44"},
      // A header quoted right after the message's own: the first label of a field wins.
      {{"To      : ALL", "From    : DAYDOG", "Subject : post", "Time    : 6:30:12 PM  09/09/1995",
        "from    : ALEX MCLEAN                            number    : 4067 of", "4074",
        "to      : ALL                                    date      : 07/09/1995", "12:37pm"},
       "DAYDOG", "ALL", "post", "1995-09-09 18:30:12"},
      // Labels in brackets, with or without a colon; a ctime date.
      {{"[From] Ann Smith", "[To]: All", "[Subj] Hello there", "[Date] Sun Jul 14 15:44:57 1991", ""},
       "Ann Smith", "All", "Hello there", "1991-07-14 15:44:57"},
      {{"[Fromage] x", "[Subj Hello", "Subj: y"}, "", "", "y", "none"},
      // "Name:" gives the sender where no "From:" does.
      {{"Name: Ann Smith", "Subj: x"}, "Ann Smith", "", "x", "none"},
      {{"Name: Ann Smith", "From: Bob Jones"}, "Bob Jones", "", "", "none"},
      // A time label of its own gives the time of a date label without one.
      {{"Date: 04-02-90  Time: 12:26", "From: A"}, "A", "", "", "1990-04-02 12:26:00"},
      {{"Time    : 2:17 pm", "Date    : 04-02-90"}, "", "", "", "1990-04-02 14:17:00"},
      {{"Date: 04-02-90 09:15  Time: 12:26"}, "", "", "", "1990-04-02 09:15:00"},
      {{"Msg #1 of 9  04-02-90", "Time: 12:26"}, "", "", "", "1990-04-02 12:26:00"},
      {{"Time: 12:26", "From: A"}, "A", "", "", "none"},
      // A date without its year gives none, though a later line holds one.
      {{"From: A", "Date: Sun Mar 23 11:44:57 Am", "Msg of 01-02-90"}, "A", "", "", "none"},
      // Past the header lines (eight, or the first empty line after a label) nothing counts.
      {{"a", "b", "c", "d", "e", "f", "g", "h", "From: too late"}, "", "", "", "none"},
      {{"From: A", "", "Subject: too late", "Date: 01-02-90"}, "A", "", "", "none"},
  };
  for (const HeaderCase& c : cases) {
    const MessageHeaders h = findMessageHeaders(c.lines, DateOrder::monthFirst);
    EXPECT_EQ(h.from, c.from) << c.lines[0];
    EXPECT_EQ(h.to, c.to) << c.lines[0];
    EXPECT_EQ(h.subject, c.subject) << c.lines[0];
    EXPECT_EQ(shown(h.date), c.date) << c.lines[0];
  }
}

TEST(Mbox, GivesEachNameAnAddressAtItsOriginOrAtAReservedDomain) {
  const std::string fido = internetDomainOf({1, 234, 567, 0});
  EXPECT_EQ(fido, "p0.f567.n234.z1.fidonet.org");
  const std::pair<std::string, std::string> cases[] = {
      {mailboxOfName("Ann Smith", fido), "Ann Smith <Ann.Smith@p0.f567.n234.z1.fidonet.org>"},
      {mailboxOfName("Hank Ostrow", kNoDomain), "Hank Ostrow <Hank.Ostrow@mailsift.invalid>"},
      {mailboxOfName("Crane, Ottis \"Sysop\"", kNoDomain),
       "\"Crane, Ottis \\\"Sysop\\\"\" <Crane.Ottis.Sysop@mailsift.invalid>"},
      {mailboxOfName("J\xC3\xBCrgen Wei\xC3\x9F", kNoDomain), "=?utf-8?b?SsO8cmdlbiBXZWnDnw==?= <Jurgen.Weiss@mailsift.invalid>"},
      {mailboxOfName("Crusader {Level 50}", kNoDomain), "Crusader {Level 50} <Crusader.Level.50@mailsift.invalid>"},
      {mailboxOfName("T-FORCE", kNoDomain), "T-FORCE <T-FORCE@mailsift.invalid>"},
      {mailboxOfName("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", kNoDomain), "=?utf-8?b?0JjQstCw0L0=?= <unknown@mailsift.invalid>"},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
  // An address holds at most 64 characters before its '@'.
  const std::string longName = mailboxOfName(std::string(40, 'a') + " " + std::string(40, 'b'), kNoDomain);
  EXPECT_EQ(longName.substr(longName.find('<')), "<" + std::string(40, 'a') + "." + std::string(23, 'b') + "@mailsift.invalid>");
}

TEST(OriginAddress, ReadsTheAddressOfTheLastOriginLine) {
  struct Case {
    std::vector<std::string> lines;
    std::optional<NetworkAddress> expected;
  };
  const Case cases[] = {
      {{"Msg #1", "text", " * Origin: Lakeside Board (1:234/56)"}, NetworkAddress{1, 234, 56, 0}},
      {{" * Origin: Point (2:240/1.7)  "}, NetworkAddress{2, 240, 1, 7}},
      {{" * Origin: Domain (1:234/56@fidonet)"}, NetworkAddress{1, 234, 56, 0}},
      {{" * Origin: quoted (1:1/1)", " * Origin: own (3:633/2)"}, NetworkAddress{3, 633, 2, 0}},
      {{" * Origin: Nowhere"}, std::nullopt},
      {{" * Origin: Odd (1:234)"}, std::nullopt},
      {{" * Origin: Odd (1:234/56/7)"}, std::nullopt},
      {{"(1:234/56)"}, std::nullopt},  // no origin line
      {{}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(originAddressOf(c.lines), c.expected) << (c.lines.empty() ? "" : c.lines.back());
}

TEST(Mbox, QuotesFromLinesTheMboxrdWay) {
  const std::pair<const char*, const char*> cases[] = {
      {"From here on", ">From here on"},  {">From here", ">>From here"}, {">>>From x", ">>>>From x"},
      {"From", "From"},                   {"From:", "From:"},           {" From here", " From here"},
      {">", ">"},                         {"", ""},                     {"> From", "> From"},
      {"FROM here", "FROM here"},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(mboxrdQuoted(line), expected) << line;
}

TEST(Mbox, EncodesHeaderTextThatIsNotPlainAscii) {
  EXPECT_EQ(headerText("Modem troubles"), "Modem troubles");
  EXPECT_EQ(headerText("J\xC3\xBCrgen Wei\xC3\x9F"), "=?utf-8?b?SsO8cmdlbiBXZWnDnw==?=");
  EXPECT_EQ(headerText("a =?x?q?y?= b"), "=?utf-8?b?YSA9P3g/cT95Pz0gYg==?=");  // not read as a word of its own
  // Long text: encoded words of at most 75 characters, each on a line of its own,
  // cut between characters; a CR or LF in the text never ends the header.
  std::string cyrillic;
  for (int i = 0; i < 80; ++i) cyrillic += "\xD0\x96";  // Ж, two bytes
  cyrillic += "\r\nBcc: x";
  const std::string encoded = headerText(cyrillic);
  std::istringstream lines(encoded);
  std::string line;
  int words = 0;
  for (; std::getline(lines, line); ++words) {
    if (words > 0) {
      ASSERT_EQ(line[0], ' ') << encoded;
    }
    EXPECT_LE(line.size(), 76u) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_EQ(line.substr(words > 0 ? 1 : 0, 10), "=?utf-8?b?");
  }
  EXPECT_GE(words, 4);
}

// A capture in code page 437 with a body line that begins "From ", control bytes and
// a message without a date and one without a year: the whole mbox, byte for byte.
TEST(Mbox, WritesEachMessageWithItsHeadersAndItsLinesInUtf8) {
  testing::ScratchDir dir("mbox");
  const std::string config = dir.write("MAILSIFT.DAT", "MSG\r\nMsg #\r\n\r\n * Origin:\r\n~~\r\nMarla\r\n");
  const std::string capture = dir.write(
      "T.MSG",
      "Msg #1 of 2  Date: 05 Dec 91 14:22:10\r\nFrom: Marla \x8E" "berg\r\nSubj: Caf\x82\r\n\r\n"
      "From the desk of Marla\r\n>From here\r\n\x1b[2J\x07 bell\r\n * Origin: here (1:2/5)\r\n"
      "Msg #2 of 2\r\nTo: All\r\nno date, Marla\r\n * Origin: here\r\n"
      "Msg #3\r\nDate: Sun Mar 23 11:44:57 Am\r\nMarla, no year\r\n * Origin: x\r\n");
  utimbuf times{};
  times.actime = times.modtime = 661000000;  // Wed, 12 Dec 1990 11:06:40 UTC
  ASSERT_EQ(utime(capture.c_str(), &times), 0);
  std::ostringstream out, err;
  ASSERT_EQ(runScanCli({"mailsift-scan", "-c", config, "--mbox", capture}, out, err, {}, "9.9"), 0) << err.str();
  const std::string mime = "MIME-Version: 1.0\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n";
  EXPECT_EQ(out.str(),
            "From mailsift-scan Thu Dec  5 14:22:10 1991\n"
            "From: =?utf-8?b?TWFybGEgw4RiZXJn?= <Marla.Aberg@p0.f5.n2.z1.fidonet.org>\n"
            "Subject: =?utf-8?b?Q2Fmw6k=?=\n"
            "Date: Thu, 05 Dec 1991 14:22:10 -0000\n"
            "X-Mailsift-Source: " + capture + " at byte 1\n" + mime +
            "Msg #1 of 2  Date: 05 Dec 91 14:22:10\nFrom: Marla \xC3\x84" "berg\nSubj: Caf\xC3\xA9\n\n"
            ">From the desk of Marla\n>>From here\n\xE2\x86\x90[2J\xE2\x80\xA2 bell\n * Origin: here (1:2/5)\n\n"
            "From mailsift-scan Wed Dec 12 11:06:40 1990\n"
            "To: All <All@mailsift.invalid>\n"
            "Date: Wed, 12 Dec 1990 11:06:40 +0000\n"
            "X-Mailsift-Source: " + capture + " at byte 146\n" + mime +
            "Msg #2 of 2\nTo: All\nno date, Marla\n * Origin: here\n\n"
            // A date without its year: no Date made up, the text as written.
            "From mailsift-scan Wed Dec 12 11:06:40 1990\n"
            "X-Mailsift-Date: Sun Mar 23 11:44:57 Am\n"
            "X-Mailsift-Source: " + capture + " at byte 201\n" + mime +
            "Msg #3\nDate: Sun Mar 23 11:44:57 Am\nMarla, no year\n * Origin: x\n\n");
}

TEST(Mbox, GoesWithNeitherCountsNorJson) {
  for (const char* other : {"--count", "--json"}) {
    std::ostringstream out, err;
    EXPECT_EQ(runScanCli({"mailsift-scan", "--mbox", other, "A.MSG"}, out, err, {}, "9.9"), 2) << other;
    EXPECT_NE(err.str().find("--mbox goes with neither"), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace ms
