import QtQuick

// A hint line: small, in the hint colour, wrapping.
Text {
    textFormat: Text.PlainText
    font.pixelSize: 12
    color: LessonKit.brush("HintBrush")
    wrapMode: Text.Wrap
}
