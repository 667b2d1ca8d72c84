import QtQuick

// The plain text block of the pages.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 13
    color: Kit.brush("ItemBrush")
}
