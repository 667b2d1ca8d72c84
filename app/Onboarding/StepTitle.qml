import QtQuick

// A step's title and, when there is one, its subtitle.
Column {
    property alias title: titleText.text
    property alias subtitle: subtitleText.text

    spacing: 4

    Text {
        textFormat: Text.PlainText
        id: titleText
        objectName: "Title"
        width: parent.width
        wrapMode: Text.Wrap
        font.pixelSize: 21
        font.weight: 600
        color: Kit.brush("TitleBrush")
    }
    Text {
        textFormat: Text.PlainText
        id: subtitleText
        objectName: "Subtitle"
        visible: text !== ""
        width: parent.width
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: Kit.brush("HintBrush")
    }
}
