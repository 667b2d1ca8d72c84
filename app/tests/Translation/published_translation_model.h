#pragma once

#include <QtCore/QByteArray>

#include <nlohmann/json.hpp>

#include <map>

#include "digest_of.h"
#include "local_https_server.h"

// The translation model "test/xx-de" (to German from ru, en and uk) as the maker's content host
// publishes it: its catalogue, its manifest naming each file's digest, and its files.
struct PublishedTranslationModel {
  explicit PublishedTranslationModel(std::map<QByteArray, QByteArray> files) : Files(std::move(files)) {
    nlohmann::json digests = nlohmann::json::object();
    qint64 total = 0;
    for (const auto& [name, bytes] : Files) {
      digests[name.toStdString()] = DigestOf(bytes).toStdString();
      total += bytes.size();
    }
    const nlohmann::json routes = {{{"from", "ru"}, {"to", "de"}}, {{"from", "en"}, {"to", "de"}}, {{"from", "uk"}, {"to", "de"}}};
    Catalogue = QByteArray::fromStdString(nlohmann::json{{"models", {{{"id", "test/xx-de"}, {"bytes", total}, {"routes", routes}}}}}.dump());
    Manifest = QByteArray::fromStdString(
        nlohmann::json{{"id", "test/xx-de"}, {"bytes", total}, {"routes", routes}, {"files", digests}}.dump());
  }

  // The host's answer for the model's manifest or one of its files (a HEAD gives the file's size),
  // the file's bytes replaced by others when `tampered`, cut half-way when `cut`; 404 for anything
  // else.
  LocalHttpsServer::Answer Answer(const LocalHttpsServer::Request& request, bool tampered, bool cut) const {
    const QByteArray folder = "/translation/test/xx-de/";
    const qsizetype at = request.Path.indexOf(folder);
    const QByteArray name = at < 0 ? QByteArray() : request.Path.mid(at + folder.size());
    if (name == "manifest.json") return LocalHttpsServer::Answer{.Body = Manifest};
    const auto file = Files.find(name);
    if (file == Files.end()) return LocalHttpsServer::Answer{.Status = 404};
    if (request.Method == "HEAD") {
      return LocalHttpsServer::Answer{.Raw = "HTTP/1.1 200 X\r\nContent-Length: " + QByteArray::number(file->second.size()) +
                                             "\r\nConnection: close\r\n\r\n"};
    }
    QByteArray body = file->second;
    if (tampered) body.fill('x');
    return LocalHttpsServer::Answer{.Body = body, .CutAfter = cut ? body.size() / 2 : -1};
  }

  std::map<QByteArray, QByteArray> Files;
  QByteArray Catalogue;
  QByteArray Manifest;
};
