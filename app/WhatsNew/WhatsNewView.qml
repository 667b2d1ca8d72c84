import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The what's-new window's frame: the title bar with the page counter, the slide host and the bar
// of paging buttons. The C++ window puts each slide page into the host and hears the buttons.
Rectangle {
    id: root
    objectName: "Root"

    property string heading
    property string counter
    property bool previousEnabled: false
    property string previousName
    property string skipAllText
    property string skipText
    property string nextText
    readonly property Item slideHost: host

    // "skipAll", "previous", "skip" or "next".
    signal actionClicked(string action)
    signal escapePressed()

    function focusNext() { nextButton.forceActiveFocus() }

    implicitWidth: 680
    implicitHeight: 700
    color: Look.brushes.ContentBrush

    Shortcut {
        sequence: "Escape"
        onActivated: root.escapePressed()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 36
            color: Look.brushes.TitleBarBrush

            RowLayout {
                id: header
                x: 28
                y: 18
                width: parent.width - 56

                Text {
                    textFormat: Text.PlainText
                    objectName: "Title"
                    Layout.fillWidth: true
                    text: root.heading
                    font.pixelSize: 20
                    font.weight: 700
                    color: Look.brushes.HeadingBrush
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "Counter"
                    Layout.alignment: Qt.AlignVCenter
                    text: root.counter
                    font.pixelSize: 12
                    color: Look.brushes.HintBrush
                }
            }
        }

        Item {
            id: host
            objectName: "SlideHost"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.topMargin: 12
            Layout.bottomMargin: 20
            spacing: 0

            Button {
                objectName: "SkipAllButton"
                text: root.skipAllText
                onClicked: root.actionClicked("skipAll")
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "PreviousButton"
                text: "‹"
                font.pixelSize: 16
                leftPadding: 12
                rightPadding: 12
                topPadding: 2
                bottomPadding: 2
                enabled: root.previousEnabled
                Accessible.name: root.previousName
                Controls.ToolTip.text: root.previousName
                Controls.ToolTip.visible: hovered
                onClicked: root.actionClicked("previous")
            }
            Button {
                objectName: "SkipButton"
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                text: root.skipText
                onClicked: root.actionClicked("skip")
            }
            Button {
                id: nextButton
                objectName: "NextButton"
                text: root.nextText
                font.weight: 600
                contentItem: Text {
                    text: nextButton.text
                    font: nextButton.font
                    color: Look.brushes.SelectedTextBrush
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: Look.radii.RowRadius
                    color: nextButton.hovered ? Look.brushes.PanelBorderBrush : Look.brushes.SelectedBrush
                    border.width: nextButton.activeFocus ? 1 : 0
                    border.color: Look.brushes.TitleBrush
                }
                Keys.onReturnPressed: root.actionClicked("next")
                onClicked: root.actionClicked("next")
            }
        }
    }
}
