import QtQuick

// A plain text line of a lesson, wrapping.
Text {
    textFormat: Text.PlainText
    font.pixelSize: 13
    color: LessonKit.brush("ItemBrush")
    wrapMode: Text.Wrap
}
