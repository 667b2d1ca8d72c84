import QtQuick
import Pelkovox.Look

// A hint text of styled runs: plain, bold, or shown in the item brush.
Text {
    objectName: "Marked"

    property var runs: []
    property Item view

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\n/g, "<br>");
    }

    textFormat: Text.StyledText
    font.pixelSize: 12
    color: view.brush("HintBrush")
    wrapMode: Text.Wrap
    bottomPadding: 2
    text: runs.map(run => run.look === "bold" ? "<b>" + escaped(run.text) + "</b>"
                        : run.look === "item" ? "<font color=\"" + view.brush("ItemBrush") + "\">" + escaped(run.text) + "</font>"
                        : escaped(run.text)).join("")
}
