/*
 * Checks what the factories of SystemFailureException put into the kind, reason, message,
 * permission and Windows code. Messages are compared as whole strings, so a changed word, colon or
 * space in a prefix fails here. The last test calls Describe directly, with a kind made by a cast.
 */
#include <gtest/gtest.h>

#include "Foundation/SystemFailureException.h"

namespace {

TEST(SystemFailureException, Factories) {
  const auto microphone = SystemFailureException::NotPermitted(SystemPermission::Microphone);
  EXPECT_EQ(microphone.Kind(), SystemFailureKind::NotPermitted);
  EXPECT_EQ(microphone.Message(), QStringLiteral("нет разрешения: Microphone"));
  EXPECT_TRUE(microphone.Reason().isEmpty());
  EXPECT_EQ(microphone.Permission(), SystemPermission::Microphone);
  EXPECT_EQ(microphone.WindowsCode(), std::nullopt);

  const auto hotkey = SystemFailureException::RefusedByWindows(QStringLiteral("RegisterHotKey отказал"), 1409);
  EXPECT_EQ(hotkey.Kind(), SystemFailureKind::Refused);
  // The number is joined to the reason first and the prefix goes before the result, so the message
  // below carries the code too.
  EXPECT_EQ(hotkey.Reason(), QStringLiteral("RegisterHotKey отказал: код Windows 1409"));
  EXPECT_EQ(hotkey.Message(), QStringLiteral("система отказала: RegisterHotKey отказал: код Windows 1409"));
  EXPECT_EQ(hotkey.WindowsCode(), 1409);

  const auto busy = SystemFailureException::Busy(QStringLiteral("сочетание уже занято другим приложением"), 1409);
  EXPECT_EQ(busy.Message(), QStringLiteral("занято: сочетание уже занято другим приложением"));
  // Busy keeps the code as a value only: its message above has no number.
  EXPECT_EQ(busy.WindowsCode(), 1409);
  EXPECT_EQ(busy.Permission(), std::nullopt);

  EXPECT_EQ(SystemFailureException::NotAvailable(QStringLiteral("x")).Message(),
            QStringLiteral("система такого здесь не умеет: x"));
  EXPECT_EQ(SystemFailureException::Refused(QString()).Message(), QStringLiteral("система отказала: "));
  EXPECT_STREQ(SystemFailureException::Busy(QStringLiteral("ё")).what(), "занято: ё");
  // A negative code is printed with its sign, not as an unsigned number.
  EXPECT_EQ(SystemFailureException::RefusedByWindows(QStringLiteral("CoCreateInstance"), -2147221164).Reason(),
            QStringLiteral("CoCreateInstance: код Windows -2147221164"));
}

TEST(SystemFailureException, DescribeKeepsTheReasonOfAnUnknownKind) {
  // With no prefix for the value 9, the reason comes back unchanged.
  EXPECT_EQ(SystemFailureException::Describe(static_cast<SystemFailureKind>(9), std::nullopt, QStringLiteral("как есть")),
            QStringLiteral("как есть"));
}

}  // namespace
