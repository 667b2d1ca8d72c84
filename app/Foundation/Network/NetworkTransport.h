#pragma once

#include <QtNetwork/QNetworkAccessManager>

#include <functional>
#include <memory>

// Where the program's requests to the outside leave the process: every network manager its HTTP
// clients and model downloads make comes from here. The program itself never changes it; tests
// route it to a server of their own, as they put the desk under the platform layer, so that the
// real consent checks, address guards and bodies run over it.
namespace NetworkTransport {

using Factory = std::function<std::unique_ptr<QNetworkAccessManager>()>;

// A new manager of the process's transport.
std::unique_ptr<QNetworkAccessManager> NewManager();
// Sends every manager made from now on through `factory` (an empty one: the network itself), and
// gives back the factory it replaces.
Factory Route(Factory factory);

}  // namespace NetworkTransport
