import QtQuick

// A small hint below a page's blocks.
Text {
    wrapMode: Text.Wrap
    font.pixelSize: 12
    color: Kit.brush("HintBrush")
}
