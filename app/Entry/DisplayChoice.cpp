/*
 * Probes the X and Wayland displays by opening a connection and closing it at once, and settles
 * from the answers whether the process can draw. A platform already named in QT_QPA_PLATFORM is
 * checked first and never replaced. With none named, X is tried before Wayland, and the fallback
 * is either the offscreen platform or a sentence of refusal. The outcome travels through
 * environment variables, so it must be settled before Qt reads them.
 */
#include "Entry/DisplayChoice.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLibraryInfo>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// The three calls of the X client library that tell whether a display answers, looked up at run
// time: the program never links it, the platform plugin loads it anyway.
using Connect = void* (*)(const char* display, int* screen);
using HasError = int (*)(void* connection);
using Disconnect = void (*)(void* connection);

bool SocketAnswers(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The name must be shorter than the field, so that the zeroed structure still ends it with a
  // null byte: in a field of 108 bytes, 107 fit and 108 are refused.
  if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  const bool answered = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(socket);
  return answered;
}

QString CannotDraw(const QString& why) { return QStringLiteral("pelkovox: cannot start: %1.").arg(why); }

}  // namespace

bool DisplayChoice::XAnswers() {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
  void* library = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  auto connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
  bool answered = false;
  if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
    // A null name makes the library read DISPLAY itself. A failed connection still comes back as
    // an object, so the error call decides, and the object is released either way.
    void* connection = connect(nullptr, nullptr);
    answered = connection != nullptr && hasError(connection) == 0;
    if (connection != nullptr) disconnect(connection);
  }
  ::dlclose(library);
  return answered;
}

bool DisplayChoice::WaylandAnswers() {
  const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (display.isEmpty()) return false;
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  // A listening compositor is no use without Qt's plugin for it.
  if (platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty()) return false;
  // An absolute name is the socket's path itself; wayland-0 with /run/user/1000 becomes
  // /run/user/1000/wayland-0.
  const QString path = display.startsWith(QLatin1Char('/'))
                           ? display
                           : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + display;
  return SocketAnswers(path);
}

std::optional<QString> DisplayChoice::Settle(bool needsScreen) {
  const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
  if (!asked.isEmpty()) {
    // Only the first entry counts, without its options: "wayland;xcb" gives "wayland",
    // "xcb:name=value" gives "xcb".
    const QByteArray platform = asked.split(';').first().split(':').first();
    if (platform == "xcb" && !XAnswers()) {
      return CannotDraw(QStringLiteral("the X display that QT_QPA_PLATFORM names does not answer"));
    }
    // The prefix also covers variants such as wayland-egl.
    if (platform.startsWith("wayland") && !WaylandAnswers()) {
      return CannotDraw(QStringLiteral("the Wayland display that QT_QPA_PLATFORM names does not answer"));
    }
    // Other platforms, such as offscreen, are accepted unprobed.
    return std::nullopt;
  }
  if (XAnswers() || WaylandAnswers()) return std::nullopt;
  if (needsScreen) return CannotDraw(QStringLiteral(
        "no display answers (DISPLAY and WAYLAND_DISPLAY lead to none), and the tray program needs one; "
        "the self-test runs without"));
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a screen there is no graphics context either: Qt Quick draws in software.
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  return std::nullopt;
}
