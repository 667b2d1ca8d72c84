/*
 * Exercises a store that caches hunt figures in one JSON file inside a temporary folder. The tests
 * write raw text into that file, ask a HuntStateStore for the menu state or last fetch time, and
 * compare the bytes it writes back. Key order and spacing of the JSON are therefore fixed by these
 * tests too.
 */
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "Web/HuntStateStore.h"
#include "test_files.h"

namespace {

class HuntStateStoreTest : public InTemporaryFolder {
 protected:
  QString File() const { return Path("hunt-state.json"); }
  void Store(const char* text) const {
    QFile file(File());
    // The file closes when this function returns, so a store that reads next finds the whole text.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QByteArray Stored() const {
    QFile file(File());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_F(HuntStateStoreTest, OddStoredFiguresReadAsTheirDefaults) {
  Store(R"({"promo":7,"points":12,"threshold":0,"unread":-3,"fetchedAtSeconds":-1})");
  HuntStateStore store(File());
  EXPECT_EQ(store.LastFetchSeconds(), std::nullopt);
  // Fields fall back one by one: points 12 is valid and stays, while threshold 0 becomes 100,
  // unread -3 becomes 0 and the numeric promo becomes "unknown".
  EXPECT_EQ(store.MenuState(true, true), (CoreBridge::HuntMenuState{12, 100, 0, true, QStringLiteral("unknown")}));

  Store("not json");
  EXPECT_EQ(HuntStateStore(File()).MenuState(true, true), std::nullopt);
}

TEST_F(HuntStateStoreTest, RemembersAProfileAndShowsPersonalFiguresOnlyWithAccountAndConsent) {
  HuntStateStore store(File());
  EXPECT_EQ(store.MenuState(true, true), std::nullopt);
  // Until it writes, the store reads the file again: it appeared meanwhile.
  Store(R"({"promo":"open","points":3,"threshold":150,"unread":0,"fetchedAtSeconds":10})");
  EXPECT_EQ(store.LastFetchSeconds(), 10);
  CoreBridge::HuntMe me;
  me.Promo = QStringLiteral("open");
  me.Points = 40;
  me.Threshold = 150;
  me.Unread = 2;
  store.Remember(me, 1700000000);
  EXPECT_EQ(Stored(), R"({"promo":"open","points":40,"threshold":150,"unread":2,"fetchedAtSeconds":1700000000})");
  EXPECT_EQ(HuntStateStore(File()).LastFetchSeconds(), 1700000000);
  EXPECT_EQ(store.MenuState(true, true), (CoreBridge::HuntMenuState{40, 150, 2, true, QStringLiteral("open")}));
  // Without consent points 40 and unread 2 show as 0, but the campaign's own threshold and promo
  // stay visible.
  EXPECT_EQ(store.MenuState(true, false), (CoreBridge::HuntMenuState{0, 150, 0, false, QStringLiteral("open")}));
}

TEST_F(HuntStateStoreTest, ClearingPersonalFiguresKeepsTheCampaignAndWritesOnlyOnAChange) {
  HuntStateStore store(File());
  store.ClearPersonal();
  EXPECT_FALSE(QFile::exists(File())) << "nothing cached, nothing written";
  CoreBridge::HuntMe me;
  me.Points = 9;
  store.Remember(me, 5);
  store.ClearPersonal();
  EXPECT_EQ(Stored(), R"({"promo":"unknown","points":0,"threshold":100,"unread":0,"fetchedAtSeconds":null})");
  QFile::remove(File());
  // The store goes by the state it holds in memory, so the missing file does not make it write.
  store.ClearPersonal();
  EXPECT_FALSE(QFile::exists(File())) << "already cleared: not written again";
}

}  // namespace
