import QtQuick
import Pelkovox.Look

// What the page host shows when the search matches no page, with a button that clears it.
Item {
    id: empty
    objectName: "NoResults"
    property QtObject texts: null
    signal clearClicked()

    function t(key) { return texts ? texts.get(key) : key }

    implicitHeight: content.implicitHeight + 60

    Column {
        id: content
        anchors.horizontalCenter: parent.horizontalCenter
        y: 30
        width: Math.min(empty.width - 60, 420)
        spacing: 14

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "icons/search.svg"
            sourceSize.width: 32
            sourceSize.height: 32
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: empty.t("demo.noResults")
            font.pixelSize: 18
            font.weight: 700
            color: LessonKit.brush("HeadingBrush")
        }
        Hint {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.t("demo.noResults.body")
        }
        Button {
            objectName: "ClearSearchButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: empty.t("demo.clearSearch")
            onClicked: empty.clearClicked()
        }
    }
}
