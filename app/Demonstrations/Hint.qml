import QtQuick

// A hint line: small, in the hint colour, wrapping.
Text {
    font.pixelSize: 12
    color: LessonKit.brush("HintBrush")
    wrapMode: Text.Wrap
}
