import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The final page: the title beside the brand, the dictation keys, and starting at login.
Column {
    id: page
    property alias title: stepTitle.title
    property alias subtitle: stepTitle.subtitle
    property alias stem: mark.stem
    property alias drawingHeight: mark.drawingHeight
    property alias leaves: mark.leaves
    property alias launchText: launch.text
    // The key-cap pieces of each line.
    property var keyLines: []

    spacing: 12

    RowLayout {
        width: page.width
        spacing: 16
        StepTitle {
            id: stepTitle
            Layout.fillWidth: true
        }
        Row {
            spacing: 8
            Layout.alignment: Qt.AlignVCenter
            BrandMark {
                id: mark
                height: 36
                anchors.verticalCenter: parent.verticalCenter
            }
            WordMark {
                size: 24
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    Card {
        width: page.width
        compact: true
        Column {
            id: doneLinesColumn
            objectName: "DoneKeyLines"
            width: parent.width
            spacing: 6
            Repeater {
                model: page.keyLines
                KeyCapRichText {
                    required property var modelData
                    width: doneLinesColumn.width
                    pieces: modelData
                    fontSize: 13
                    foreground: Kit.brush("ItemBrush")
                }
            }
        }
    }
    Card {
        width: page.width
        compact: true
        Column {
            width: parent.width
            spacing: 4
            CheckBox {
                id: launch
                objectName: "LaunchAtLogin"
                width: parent.width
            }
            Footnote {
                objectName: "LaunchAtLoginNote"
                width: parent.width
                visible: false
            }
        }
    }
}
