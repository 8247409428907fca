import javax.microedition.lcdui.*;import javax.microedition.lcdui.game.*;import java.io.IOException;public class Etap0{int width,height,width1,height1;String adfon;String adprith;String adbond;String adohrana;String type;
String[]adim=new String[20];int koloh,prx,pry,fonx,fony;Hero hero;boolean dvbond,dvleft,dvright,dvup,dvdown,dvfire;Sprite priz,bond;TiledLayer fonPole;LayerManager lm;void init(){type="karta";adfon="/Etap0.png";
Image[]imet=new Image[20];try{imet[1]=Image.createImage(adfon);}catch (IOException ioe) {};fonPole=new TiledLayer(1,1,imet[1],16,12);
int[]pole={0,};
for (int j=0; j<1;j++){for (int i=0; i<1;i++){fonPole.setCell(i,j,pole[i+j*1]);}}
lm = new LayerManager();lm.append(hero.priz);lm.append(hero.bond);lm.append(fonPole);fonPole.setPosition(width/2-hero.bx,height/2-hero.by);}void run1(){hero.fonx=fonPole.getX();
hero.fony=fonPole.getY();hero.run1(fonPole.getX(),fonPole.getY());fonPole.move(hero.peremfonx,hero.peremfony);}void paint0(Graphics g,int width1,int height1){hero=new Hero();hero.paint0( g, width1, height1);width=width1;height=height1;hero.init();}
void paint1(Graphics g){lm.paint(g, 0, 0);}void keyPressed(int keyCode){hero.keyPressed(keyCode);}void keyReleased(int keyCode){hero.keyReleased(keyCode);}}

