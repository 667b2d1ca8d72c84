import QtQuick

// A labelled read-only sample in a dark box, in the monospaced family.
Column {
    id: sample
    property string label: ""
    property string text: ""

    spacing: 7

    Hint {
        width: sample.width
        text: sample.label
    }
    Rectangle {
        width: sample.width
        radius: 10
        color: "#26000000"
        implicitHeight: sampleText.implicitHeight + 24
        Text {
            textFormat: Text.PlainText
            id: sampleText
            objectName: "SampleText"
            x: 12
            y: 12
            width: parent.width - 24
            text: sample.text
            font.family: LessonKit.monospace
            font.pixelSize: 13
            color: LessonKit.brush("ItemBrush")
            wrapMode: Text.Wrap
            height: Math.max(20, implicitHeight)
        }
    }
}
