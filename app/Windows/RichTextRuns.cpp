#include "Windows/RichTextRuns.h"

#include <algorithm>
#include <vector>

namespace RichTextRuns {

namespace {

bool IsHex(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// An escaped byte: the Windows-1252 punctuation the copies carry, otherwise Latin-1.
QChar ByteChar(int byte) {
  switch (byte) {
    case 0x82: return QChar(0x201A);
    case 0x84: return QChar(0x201E);
    case 0x85: return QChar(0x2026);
    case 0x91: return QChar(0x2018);
    case 0x92: return QChar(0x2019);
    case 0x93: return QChar(0x201C);
    case 0x94: return QChar(0x201D);
    case 0x95: return QChar(0x2022);
    case 0x96: return QChar(0x2013);
    case 0x97: return QChar(0x2014);
    default: return QChar(byte);
  }
}

class Parser {
 public:
  explicit Parser(const QString& rtf) : rtf_(rtf) {}

  QList<Run> Parse() {
    const qsizetype n = rtf_.size();
    qsizetype i = 0;
    while (i < n) {
      const QChar c = rtf_.at(i);
      if (c == u'\r' || c == u'\n') {
        ++i;
      } else if (c == u'{') {
        Flush();
        saved_.push_back(look_);
        ++depth_;
        if (skipDepth_ == 0 && i + 2 < n && rtf_.at(i + 1) == u'\\' && rtf_.at(i + 2) == u'*') skipDepth_ = depth_;
        ++i;
      } else if (c == u'}') {
        Flush();
        if (skipDepth_ == depth_) skipDepth_ = 0;
        if (!saved_.empty()) {
          look_ = saved_.back();
          saved_.pop_back();
        }
        --depth_;
        ++i;
      } else if (c == u'\\') {
        if (i + 1 >= n) break;
        i = Escape(i + 1);
      } else {
        Text(c);
        ++i;
      }
    }
    Flush();
    return runs_;
  }

 private:
  // Reads what follows a backslash at `at`; answers where reading goes on.
  qsizetype Escape(qsizetype at) {
    const QChar c = rtf_.at(at);
    if (c == u'\\' || c == u'{' || c == u'}') {
      Text(c);
      return at + 1;
    }
    if (c == u'\'') {
      if (at + 2 < rtf_.size() && IsHex(rtf_.at(at + 1)) && IsHex(rtf_.at(at + 2))) {
        Text(ByteChar(rtf_.mid(at + 1, 2).toInt(nullptr, 16)));
        return at + 3;
      }
      return at;  // the apostrophe is read as an ordinary character
    }
    if (c == u'~') {
      Text(QChar(0x00A0));
      return at + 1;
    }
    if (!IsAsciiLetter(c)) return at + 1;
    qsizetype end = at;
    while (end < rtf_.size() && IsAsciiLetter(rtf_.at(end))) ++end;
    const QString word = rtf_.mid(at, end - at);
    std::optional<long long> parameter;
    qsizetype digits = end;
    if (digits < rtf_.size() && rtf_.at(digits) == u'-') ++digits;
    qsizetype digitsEnd = digits;
    while (digitsEnd < rtf_.size() && rtf_.at(digitsEnd) >= u'0' && rtf_.at(digitsEnd) <= u'9') ++digitsEnd;
    if (digitsEnd > digits && digitsEnd - digits <= 10) {
      parameter = rtf_.mid(end, digitsEnd - end).toLongLong();
      end = digitsEnd;
    } else if (digitsEnd > digits) {
      end = digitsEnd;  // a parameter too long to mean anything
    }
    if (end < rtf_.size() && rtf_.at(end) == u' ') ++end;
    return Apply(word, parameter, end);
  }

  qsizetype Apply(const QString& word, std::optional<long long> parameter, qsizetype next) {
    if (word == u"b") {
      Flush();
      look_.IsBold = !(parameter && *parameter == 0);
    } else if (word == u"i") {
      Flush();
      look_.IsItalic = !(parameter && *parameter == 0);
    } else if (word == u"u") {
      if (skipDepth_ == 0 && parameter && *parameter >= 1 && *parameter <= 0x10FFFF &&
          !(*parameter >= 0xD800 && *parameter <= 0xDFFF)) {
        const auto scalar = static_cast<char32_t>(*parameter);
        gathered_ += QString::fromUcs4(&scalar, 1);
      }
      return SkipFallback(next);
    } else if (word == u"uc") {
      if (parameter) fallback_ = *parameter;
    } else if (word == u"fs") {
      if (parameter) {
        Flush();
        look_.FontSize = static_cast<double>(*parameter) * 0.5;
      }
    } else if (word == u"par" || word == u"line") {
      Text(QChar(u'\n'));
    } else if (word == u"tab") {
      Text(QChar(u'\t'));
    } else if (word == u"plain") {
      Flush();
      look_.IsBold = look_.IsItalic = false;
    } else if (word == u"fonttbl" || word == u"colortbl" || word == u"stylesheet" || word == u"info" || word == u"pict") {
      if (skipDepth_ == 0) skipDepth_ = depth_;
    }
    return next;
  }

  // Skips the fallback characters written after a \u, an escaped byte counting as one.
  qsizetype SkipFallback(qsizetype at) {
    for (long long left = fallback_; left > 0 && at < rtf_.size(); --left) {
      if (rtf_.at(at) == u'\\' && at + 1 < rtf_.size() && rtf_.at(at + 1) == u'\'')
        at += 4;
      else
        ++at;
    }
    return std::min(at, rtf_.size());
  }

  void Text(QChar c) {
    if (skipDepth_ == 0) gathered_ += c;
  }

  void Flush() {
    if (gathered_.isEmpty()) return;
    runs_.append(Run{gathered_, look_.FontSize, look_.IsBold, look_.IsItalic});
    gathered_.clear();
  }

  const QString& rtf_;
  Look look_;
  std::vector<Look> saved_;
  QString gathered_;
  QList<Run> runs_;
  int depth_ = 0;
  int skipDepth_ = 0;
  long long fallback_ = 1;
};

}  // namespace

QList<Run> From(const std::optional<QString>& rtf) {
  if (!rtf || rtf->size() <= 4 || !rtf->startsWith(QStringLiteral("{\\rtf"))) return {};
  return Parser(*rtf).Parse();
}

}  // namespace RichTextRuns
