import QtQuick

// A small hint below a page's blocks.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 12
    color: Kit.brush("HintBrush")
}
