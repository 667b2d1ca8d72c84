#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>

// The window's copy of one settings file: read from its store on first need, read from memory
// after that, and replaced by every write, which goes through the core's clamp before the store
// saves it. A store that could not be read is shown through a stand-in and never written over by it.
class SettingsCopy {
 public:
  struct Store {
    std::function<QString()> Load;
    std::function<QString(const QString&)> Clamp;
    std::function<void(const QString&)> Save;
    // Tells a failed read and gives the stand-in shown instead; without it the failure goes on.
    std::function<QString(const std::exception&)> Unreadable;
  };

  explicit SettingsCopy(Store store) : store_(std::move(store)) {}

  // The record as an object; a text that does not parse or is not an object gives an empty one.
  nlohmann::json Look() const;
  // The copy's text, loaded on first need.
  const QString& Text() const;
  // Sets one key and stores the clamped record. A copy that is a stand-in reads the store again
  // first, and a store still unreadable refuses the write with its failure. A refused clamp leaves
  // copy and file alone; a failed save has replaced the copy already. All throw.
  void Remember(const std::string& key, nlohmann::json value);
  // Takes a text already stored as the copy.
  void Keep(const QString& text) {
    text_ = text;
    loaded_ = true;
    standIn_ = false;
  }
  // The next look reads the store again.
  void Forget() { loaded_ = false; }
  // Reads the store again after a save; true when the copy now holds something else. A copy not
  // read yet stays unread: its first look reads the store anyway.
  bool Reread();

 private:
  Store store_;
  mutable QString text_;
  mutable bool loaded_ = false;
  mutable bool standIn_ = false;
};
