import QtQuick
import Pelkovox.Look

// One demonstration page: its section, title, the lesson card, the explanation, where the feature
// lives and the button to its settings. The window puts the lesson's view into "LessonSlot".
Column {
    id: page
    objectName: "PageContent"
    property QtObject texts: null
    property string section: ""
    property string title: ""
    property bool hasLesson: false
    property string body: ""
    property bool hasFeature: false
    property string path: ""
    property string settingsId: ""
    signal settingsClicked(string id)

    function t(key) { return texts ? texts.get(key) : key }

    padding: 20
    spacing: 20

    Hint {
        width: page.width - 40
        text: page.section
    }
    Text {
        textFormat: Text.PlainText
        objectName: "PageTitle"
        width: page.width - 40
        text: page.title
        font.pixelSize: 26
        font.weight: 700
        color: LessonKit.brush("HeadingBrush")
        wrapMode: Text.Wrap
    }
    Rectangle {
        objectName: "LessonCard"
        visible: page.hasLesson
        width: page.width - 40
        radius: 18
        color: LessonKit.brush("CardBrush")
        implicitHeight: cardColumn.implicitHeight + 40
        Column {
            id: cardColumn
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 16
            Hint {
                width: parent.width
                text: page.t("demo.demonstration")
            }
            Item {
                objectName: "LessonSlot"
                width: parent.width
                implicitHeight: childrenRect.height
                height: implicitHeight
            }
        }
    }
    Text {
        textFormat: Text.PlainText
        width: page.width - 40
        text: page.body
        font.pixelSize: 14
        lineHeight: 21
        lineHeightMode: Text.FixedHeight
        color: LessonKit.brush("ItemBrush")
        wrapMode: Text.Wrap
    }
    Hint {
        visible: page.hasFeature
        width: page.width - 40
        text: page.t("demo.featureAvailability")
    }
    Hint {
        visible: page.path !== ""
        width: page.width - 40
        font.pixelSize: 13
        text: page.path
    }
    Button {
        objectName: "OpenSettings"
        visible: page.settingsId !== ""
        text: page.t("demo.openSettings")
        onClicked: page.settingsClicked(page.settingsId)
    }
}
