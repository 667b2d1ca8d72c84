#include <QCoro/QCoroTask>

#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>

#include "Windows/KeyHold.h"
#include "Foundation/SystemFailureException.h"
#include "Windows/MessagePump.h"
#include "Windows/WindowsTextInserter.h"
#include "Windows/Win32/Win32Constants.h"
#include "desk_fixture.h"

namespace {

using desk::ClipboardFormats;
using desk::FieldSpec;

std::vector<BYTE> Utf16Bytes(const std::u16string& text) {
  std::vector<BYTE> bytes((text.size() + 1) * sizeof(char16_t));
  std::memcpy(bytes.data(), text.c_str(), bytes.size());
  return bytes;
}

// The inserter against fake applications, the user's clipboard holding text, rich text, an image
// and a drawing with its palette. Time on the desk moves only when the inserter waits, once the keys sent so far were
// handled, so every check sees what a slow machine would.
class TextInserterTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    driver.UseManualClock();
    users = {{CF_UNICODETEXT, Utf16Bytes(u"user's text")},
             {driver.ClipboardFormat(u"Rich Text Format"), {'{', '\\', 'r', 't', 'f', '1', ' ', 'u', '}'}},
             {driver.ClipboardFormat(u"PNG"), {0x89, 'P', 'N', 'G', 0, 1, 2}},
             {CF_ENHMETAFILE, {1, 0, 0, 0, 'E', 'M', 'F'}},  // a drawing and its palette, held by handle
             {CF_PALETTE, {1, 2, 3, 0, 4, 5, 6, 0}}};
    driver.SetClipboard(users);
  }

  // The program's loop runs as the time passes: the paste's window hands the text to a target
  // that reads it.
  QCoro::Task<> Wait(int ms) {
    driver.WaitInputIdle();
    driver.Advance(ms);
    MessagePump::PumpOnce();
    if (duringWait) std::exchange(duringWait, {})();
    co_return;
  }

  desk::u32 FieldIn(desk::App launched, FieldSpec spec, const std::u16string& text) {
    app = launched;
    spec.text = text;
    return driver.AddField(app.window, spec);
  }

  TextInsertion Insert(const QString& text, std::shared_ptr<WindowsTextInserter::Target> target = nullptr) {
    const auto outcome = QCoro::waitFor(inserter.InsertAsync(text, std::move(target), sent));
    driver.WaitInputIdle();
    return outcome;
  }

  // Every write that put this text on the clipboard carried the three marks.
  void ExpectOnlyMarkedWrites(const std::u16string& text, std::size_t fromWrite) {
    const auto history = driver.ClipboardHistory();
    for (std::size_t i = fromWrite; i < history.size(); ++i) {
      const auto& formats = history[i].formats;
      const auto has = [&](UINT format) -> const std::vector<BYTE>* {
        for (const auto& [id, bytes] : formats)
          if (id == format) return &bytes;
        return nullptr;
      };
      const auto* written = has(CF_UNICODETEXT);
      if (written == nullptr || *written != Utf16Bytes(text)) continue;
      const auto* history = has(driver.ClipboardFormat(u"CanIncludeInClipboardHistory"));
      ASSERT_NE(history, nullptr) << "write " << i;
      EXPECT_EQ(*history, std::vector<BYTE>(4, 0));
      EXPECT_NE(has(driver.ClipboardFormat(u"ClipboardViewerIgnore")), nullptr);
      EXPECT_NE(has(driver.ClipboardFormat(u"ExcludeClipboardContentFromMonitorProcessing")), nullptr);
    }
  }

  ClipboardFormats users;
  desk::App app;
  UiaTextReader reader;
  int pasteDelay = 0;
  std::function<void()> sent, duringWait;
  std::vector<QString> log;
  WindowsTextInserter inserter{&reader, OnTheDesk()};

 private:
  // Waits move the desk's time; the paste delay is the test's.
  WindowsTextInserter::Collaborators OnTheDesk() {
    WindowsTextInserter::Collaborators with;
    with.PasteDelay = [this] { return pasteDelay; };
    with.Delay = [this](int ms) { return Wait(ms); };
    with.ModifierWait = [this] { return HeldModifiers::WaitForRelease({}, [this](int ms) { return Wait(ms); }); };
    return with;
  }
};

// What the clipboard holds after the insertion.
enum class Clip {
  Restored,   // the user's formats, byte for byte, put back after the keys went
  Untouched,  // nobody wrote to it
  Others,     // what another program wrote meanwhile
};

struct InsertionCase {
  const char* name;
  // Launches the application, answers its field (0 for none).
  std::function<desk::u32()> arrange;
  std::u16string text;
  TextInsertion outcome;
  std::optional<std::u16string> fieldAfter;  // none: not checked
  int caretAfter = 0;
  Clip clipboard = Clip::Restored;
};

TEST_F(TextInserterTest, EdgeCasesAgainstFakeApplications) {
  const FieldSpec edit;
  FieldSpec rich;
  rich.controlType = UIA_DocumentControlTypeId;
  rich.className = u"RICHEDIT50W";
  FieldSpec late = edit;
  late.paste = desk::PasteRule::Late;
  late.pasteLagMs = 300;
  FieldSpec slow = edit;  // reads its paste after the field's growth was given up on
  slow.paste = desk::PasteRule::SlowRead;
  slow.pasteLagMs = 3000;
  FieldSpec rejecting = edit;
  rejecting.paste = desk::PasteRule::Rejected;
  FieldSpec password = edit;
  password.password = true;
  password.textPattern = false;
  FieldSpec label;  // a read-only value, no text pattern
  label.controlType = 50020;
  label.textPattern = false;
  label.valuePattern = true;
  label.readOnly = true;
  const std::u16string hundredThousand(100000, u'ы');
  const std::u16string withNul(u"a\0b", 3);

  const InsertionCase cases[] = {
      {"notepad takes the paste; the caret follows it",
       [&] { return FieldIn(driver.Notepad(), edit, u"Hello"); }, u" world",
       TextInsertion::Inserted(), u"Hello world", 11},
      {"a rich document pastes before its paragraph mark",
       [&] {
         const auto field = FieldIn(driver.WordPad(), rich, u"Dear Ann,\r");
         driver.Select(field, 9, 9);
         return field;
       },
       u" hi", TextInsertion::Inserted(), u"Dear Ann, hi\r", 12},
      {"a browser field shows the paste only at the second check",
       [&] { return FieldIn(driver.Browser(), late, u"q"); }, u"uery",
       TextInsertion::Inserted(), u"query", 5},
      {"a busy target reads the clipboard long after the keys: it gets the text, the user's content comes back after",
       [&] { return FieldIn(driver.Notepad(), slow, u"x"); }, u"yz",
       TextInsertion::Inserted(), u"xyz", 3},
      {"a console gets typed keys, the clipboard is not used",
       [&] { return FieldIn(driver.Console(), rich, u"C:\\>"); }, u"a\r\nb",
       TextInsertion::Inserted(), u"C:\\>a\nb", 7, Clip::Untouched},
      {"a terminal's host takes the paste as any window does",
       [&] { return FieldIn(driver.Terminal(), rich, u"PS> "); }, u"ls",
       TextInsertion::Inserted(), u"PS> ls", 6},
      {"a password field is left alone", [&] { return FieldIn(driver.Notepad(), password, u""); },
       u"secret", TextInsertion::BlockedBySecureInput(), u"", 0, Clip::Untouched},
      {"a read-only field gets nothing and the clipboard is not touched",
       [&] { return FieldIn(driver.Notepad(), label, u"Total"); }, u"42",
       TextInsertion::NotATextField(), u"Total", 5, Clip::Untouched},
      {"a field that never reads the paste stays unconfirmed; the user's content comes back after the bound",
       [&] { return FieldIn(driver.Notepad(), rejecting, u"x"); }, u"yz",
       TextInsertion::SentWithoutConfirmation(), u"x", 1},
      {"a hung application never reads the paste: it is not said to have the text",
       [&] {
         const auto field = FieldIn(driver.Notepad(), edit, u"x");
         driver.Hang(app.window);
         return field;
       },
       u"yz", TextInsertion::SentWithoutConfirmation(), u"x", 1},
      {"the user types into a field that never reads the paste: its growth is not the paste's",
       [&] {
         duringWait = [this] { driver.Tap('Q'); };
         return FieldIn(driver.Notepad(), rejecting, u"x");
       },
       u"yz", TextInsertion::SentWithoutConfirmation(), u"xq", 2},
      {"an application without UI Automation takes the paste blind",
       [&] {
         const auto field = FieldIn(driver.Notepad(), edit, u"x");
         driver.WithoutUia(app.window);
         return field;
       },
       u"yz", TextInsertion::InsertedBlind(), u"xyz", 3},
      {"an application without UI Automation that reads its paste late still gets the text",
       [&] {
         const auto field = FieldIn(driver.Notepad(), slow, u"x");
         driver.WithoutUia(app.window);
         return field;
       },
       u"yz", TextInsertion::InsertedBlind(), u"xyz", 3},
      {"an empty text touches nothing",
       [&] { return FieldIn(driver.Notepad(), edit, u"x"); }, u"",
       TextInsertion::Inserted(), u"x", 1, Clip::Untouched},
      {"no window in front", [&] { return 0u; }, u"lost?",
       TextInsertion::ClipboardOnly(QStringLiteral("переднего окна нет")), std::nullopt, 0, Clip::Untouched},
      {"the user switches windows during the paste delay",
       [&] {
         const auto field = FieldIn(driver.Notepad(), edit, u"x");
         pasteDelay = 100;
         duringWait = [this] { driver.LaunchApp({u"C:\\Apps\\Slack.exe", u"Slack"}); };
         return field;
       },
       u"yz", TextInsertion::ClipboardOnly(QStringLiteral("переднее окно сменилось до вставки")), u"x", 1},
      {"a modifier held past the wait",
       [&] {
         const auto field = FieldIn(driver.Notepad(), edit, u"x");
         driver.Press(VK_SHIFT);
         return field;
       },
       u"yz", TextInsertion::ClipboardOnly(QStringLiteral("модификаторы не отпущены перед вставкой")), u"x", 1},
      {"the caret chooser cancels",
       [&] {
         inserter.ChooseCaret = [](const WindowsTextInserter::Target*) { return false; };
         return FieldIn(driver.Notepad(), edit, u"x");
       },
       u"yz", TextInsertion::ClipboardOnly(QStringLiteral("вставка отменена перед отправкой")), u"x", 1},
      {"a clipboard manager wrote meanwhile: its content stays",
       [&] {
         duringWait = [this] { driver.SetClipboardText(u"manager's"); };  // after the paste, before the check
         return FieldIn(driver.Notepad(), edit, u"x");
       },
       u"yz", TextInsertion::Inserted(), u"xyz", 3, Clip::Others},
      {"the target dies right after the keys",
       [&] {
         sent = [this] { driver.CloseApp(app); };
         return FieldIn(driver.Notepad(), edit, u"x");
       },
       u"yz", TextInsertion::SentWithoutConfirmation(), std::nullopt, 0},
      {"another program holds the clipboard for a while right after the paste: the user's content comes back once it lets go",
       [&] {
         duringWait = [this] { driver.HoldClipboard(1200); };
         return FieldIn(driver.Notepad(), edit, u"x");
       },
       u"yz", TextInsertion::Inserted(), u"xyz", 3},
      {"another program holds the clipboard",
       [&] {
         driver.HoldClipboard(2000);
         return FieldIn(driver.Notepad(), edit, u"x");
       },
       u"yz", TextInsertion::ClipboardOnly(QStringLiteral("буфер обмена занят другим приложением")), u"x", 1,
       Clip::Untouched},
      {"a 0 in the text does not cut it short",
       [&] { return FieldIn(driver.Notepad(), edit, u""); }, withNul,
       TextInsertion::Inserted(), u"ab", 2},
      {"surrogate pairs and combining marks typed unit by unit",
       [&] { return FieldIn(driver.Console(), rich, u">"); }, u"😀e\u0301",
       TextInsertion::Inserted(), u">😀e\u0301", 5, Clip::Untouched},
      {"100 000 characters in one paste",
       [&] { return FieldIn(driver.Notepad(), edit, u""); }, hundredThousand,
       TextInsertion::Inserted(), hundredThousand, 100000},
  };

  for (const InsertionCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh desk for each case
    sent = duringWait = {};
    pasteDelay = 0;
    inserter.ChooseCaret = {};
    const auto field = c.arrange();
    const auto writesBefore = driver.ClipboardHistory().size();

    const auto outcome = Insert(QString::fromStdU16String(c.text));
    // Time goes on: a target that reads its paste late shows what it read.
    driver.Advance(10000);
    MessagePump::PumpOnce();

    EXPECT_EQ(outcome.Name(), c.outcome.Name());
    EXPECT_EQ(outcome.Reason(), c.outcome.Reason());
    if (c.fieldAfter && field != 0) {
      EXPECT_EQ(QString::fromStdU16String(driver.FieldText(field)), QString::fromStdU16String(*c.fieldAfter));
      EXPECT_EQ(driver.Caret(field), c.caretAfter);
    }
    std::u16string dictated = c.text;
    std::erase(dictated, u'\0');
    switch (c.clipboard) {
      case Clip::Restored:
        EXPECT_EQ(driver.Clipboard(), users);
        EXPECT_EQ(driver.ClipboardHistory().back().formats, users);
        break;
      case Clip::Untouched: EXPECT_EQ(driver.ClipboardHistory().size(), writesBefore); break;
      case Clip::Others: EXPECT_EQ(driver.ClipboardText(), u"manager's"); break;
    }
    ExpectOnlyMarkedWrites(dictated, writesBefore);
    driver.Release(VK_SHIFT);
  }
}

TEST_F(TextInserterTest, AConsoleGetsOneUnicodeKeyPerUnitAndEnterForALineFeed) {
  FieldIn(driver.Console(), {}, u"");
  EXPECT_EQ(Insert(QStringLiteral("a\r\nb")), TextInsertion::Inserted());
  using K = desk::DeliveredKey;
  EXPECT_EQ(driver.DeliveredKeys(app.window),
            (std::vector<K>{{VK_PACKET, true, true}, {VK_PACKET, false, true}, {VK_RETURN, true, true},
                            {VK_RETURN, false, true}, {VK_PACKET, true, true}, {VK_PACKET, false, true}}));
}

TEST_F(TextInserterTest, APasteIsLoggedBeforeAndAfterWithoutTheText) {
  inserter.Log = [this](const QString& line) { log.push_back(line); };
  const auto field = FieldIn(driver.Notepad(), {}, u"Hello");
  const auto remembered = reader.FocusedTarget();
  EXPECT_EQ(Insert(QStringLiteral(" world"), remembered), TextInsertion::Inserted());
  EXPECT_EQ(driver.FieldText(field), u"Hello world");
  EXPECT_EQ(log, (std::vector<QString>{
                     QStringLiteral("вставка: Ctrl+V → окно notepad.exe [Notepad], элемент запомненный: notepad.exe / "
                                    "edit «», длина 5, длина до 5"),
                     QStringLiteral("вставка: после Ctrl+V окно notepad.exe [Notepad], длина 11, итог Inserted")}));
}

// A clipboard another program keeps busy long after the paste: the user's content cannot come back,
// and the user is told.
TEST_F(TextInserterTest, AClipboardHeldPastThePatienceIsToldAsNotGivenBack) {
  int told = 0;
  inserter.ClipboardNotGivenBack = [&told] { ++told; };
  const auto field = FieldIn(driver.Notepad(), {}, u"x");
  duringWait = [this] { driver.HoldClipboard(20000); };
  EXPECT_EQ(Insert(QStringLiteral("yz")), TextInsertion::Inserted());
  EXPECT_EQ(driver.FieldText(field), u"xyz");
  EXPECT_EQ(told, 1);
  driver.HoldClipboard(0);
}

// Whether the insertion failed; waiting on a failing task itself would never end.
QCoro::Task<bool> Fails(QCoro::Task<TextInsertion> insertion) {
  try {
    co_await std::move(insertion);
  } catch (const std::runtime_error&) {
    co_return true;
  }
  co_return false;
}

// A step of the paste that fails after the text was promised (here the caller's caret choice, which
// reads the field through UI Automation) still gives the user's clipboard back.
TEST_F(TextInserterTest, AFailureMidPasteGivesTheUsersClipboardBack) {
  const auto field = FieldIn(driver.Notepad(), {}, u"Hello");
  inserter.ChooseCaret = [](const WindowsTextInserter::Target*) -> bool { throw std::runtime_error("UI Automation failed"); };
  EXPECT_TRUE(QCoro::waitFor(Fails(inserter.InsertAsync(QStringLiteral(" world"), nullptr))));
  driver.WaitInputIdle();
  driver.Advance(10000);
  MessagePump::PumpOnce();
  EXPECT_EQ(driver.Clipboard(), users);
  EXPECT_EQ(driver.FieldText(field), u"Hello");
}

// A cancelled secretary run releases its reader while the paste it started still waits for the
// target: the paste ends unconfirmed instead of asking the released reader for the focus.
TEST_F(TextInserterTest, AReaderReleasedMidPasteEndsItUnconfirmed) {
  const auto field = FieldIn(driver.Notepad(), {}, u"Hello");
  duringWait = [this] { reader.Dispose(); };
  EXPECT_EQ(Insert(QStringLiteral(" world")), TextInsertion::SentWithoutConfirmation());
  EXPECT_EQ(driver.FieldText(field), u"Hello world");
  EXPECT_EQ(driver.Clipboard(), users);
  EXPECT_THROW(reader.FocusedTarget(), SystemFailureException);
}

TEST_F(TextInserterTest, LeaveInClipboardMarksTheTextOrSaysTheClipboardIsBusy) {
  EXPECT_THROW(inserter.LeaveInClipboard(QString()), std::invalid_argument);
  const auto writes = driver.ClipboardHistory().size();
  EXPECT_TRUE(inserter.LeaveInClipboard(QStringLiteral("keep me")));
  EXPECT_EQ(driver.ClipboardText(), u"keep me");
  ExpectOnlyMarkedWrites(u"keep me", writes);

  driver.HoldClipboard(2000);
  try {
    inserter.LeaveInClipboard(QStringLiteral("again"));
    ADD_FAILURE() << "no failure";
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Kind(), SystemFailureKind::Busy);
    EXPECT_EQ(failure.Reason(), QStringLiteral("буфер обмена занят другим приложением"));
  }
}

}  // namespace
