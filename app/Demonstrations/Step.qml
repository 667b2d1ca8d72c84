import QtQuick

// One numbered step of a lesson: "1. Title", then its controls.
Column {
    id: step
    property int number: 1
    property string title: ""
    default property alias content: body.data

    spacing: 12

    Text {
        textFormat: Text.PlainText
        width: step.width
        text: step.number + ". " + step.title
        font.pixelSize: 15
        font.weight: 600
        color: LessonKit.brush("HeadingBrush")
        wrapMode: Text.Wrap
    }
    Column {
        id: body
        width: step.width
        spacing: 12
    }
}
