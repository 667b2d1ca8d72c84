import QtQuick

// A sentence that names a key combination: the combination drawn in the key caps' monospace face
// when one is bound, in bold when the sentence shows a stand-in text instead.
Text {
    // The sentence with "{0}" where the combination goes.
    property string template: ""
    property string combo: ""
    property bool assigned: false

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
    readonly property string shown: assigned
        ? "<span style=\"font-family: monospace; background-color: " + Kit.brush("CardBrush") + "\"><b>&nbsp;" + escaped(combo) + "&nbsp;</b></span>"
        : "<b>" + escaped(combo) + "</b>"

    textFormat: Text.RichText
    wrapMode: Text.Wrap
    font.pixelSize: 13
    color: Kit.brush("ItemBrush")
    text: escaped(template).split("{0}").join(shown)
}
