// The test book, episode 0, "Cue to Cue".
// A technical rehearsal in the villa's lounge: Maren, the stage manager, calls every cue the story player knows,
// one after another, and the line after each cue says what the stage should have done. A person playing it sees at
// once a cue that did nothing; the player tests walk through it and check the stage at each of those lines.
//
// Of the book's own scene pictures only the narrator's night sky is used here: every other scene shows the
// placeholder.

=== S05_E000
tags: test

// Lines with two forms read $MALE: this episode sets it itself.
set $MALE = true
if $playername == null or $playername == ""
  set $playername = "Robin"
end

// ---- Scenes
@ scene DAYWEAR market_day In
Cue one(MC) the market square comes in with no fade, because it is the first scene.
@ sceneDress EVENINGWEAR
Cue two(MC) whoever walks on from now wears evening clothes.

// ---- The cast on stage
// A bare name's second word is its face, so a side comes after a face: "actor maren_serious right".
@ actor maren_serious right
Maren (serious): Places, everyone. Right side, serious face, named in one word.
@ actor corentin surprised left
Corentin (surprised): Left side, and the face comes as a word of its own.
@ actor yael_idle up
Cue three(MC) Yael waits on the top bar instead of the stage.
@ marovanIntro corentin;Lights and sound;Has a cue for everything;Labels his cables by mood
Corentin: My card is in the book now. Lights and sound, at your service.
@ showtop maren
Cue four(MC) Maren steps up to the top bar, and her place on the right is free.
@ actor yael_happy free
Yael (happy): The free place was the right one, so here I am.
@ lock corentin
@ actor maren_angry
Maren (angry): Corentin is locked, so I take Yael's place and Yael goes up.
@ lock END
Cue five(MC) nobody is locked any more.
@ setExpression corentin sad
@ topExp yael surprised
@ playerExp happy
Corentin: My face changed without a line, Yael's portrait looks surprised and you look happy.
@ actorDress left PARTYWEAR
Corentin: The flash put me in party clothes.
@ actorSceneSkin corentin sleep
@ groupSceneOverlay noflash wet corentin maren
@ groupSceneWear flash PARTYWEAR girls
Cue six(MC) Corentin sleeps in this scene, Corentin and Maren are wet, and the girls wear party clothes.

// ---- Affinity, couples and the value functions
@ affinity corentin 1 show
@ affinity yael 2
@ affinity maren -1 show
@ affinity maren -2
@ exploji corentin HEARTEYES show
Corentin {= traitAffinity("corentin")}, Yael {= traitAffinity("yael")}, Maren {= traitAffinity("maren")}.
@ resetAffinity
Still Corentin {= traitAffinity("corentin")}, Yael {= traitAffinity("yael")}, Maren {= traitAffinity("maren")}(MC) resetting changes nothing.
Higher of Corentin and Maren(MC) {= maxAffinity("corentin", "maren")}. Lower(MC) {= minAffinity("corentin", "maren")}.
First of all but Yael(MC) {= affinityEX(1, "corentin", "yael", "maren", "not", "yael")}. Last of all(MC) {= affinityEX(3, "corentin", "yael", "maren")}.
Yael is female(MC) {= trait("female", "yael")}. Corentin is jealous(MC) {= trait("jealous", "corentin")}.
Cue seven reads {= hashtag("cuetocue")} in {= name("the green room")}.
Greatest of 1, 5, 2 is number {= max3(1, 5, 2)}; of 4, 3 number {= max2(4, 3)}. Least of 6, 2, 9 is number {= min3(6, 2, 9)}; of 7, 8 number {= min2(7, 8)}.
@ couple yael player
@ coupleNoView corentin maren
Cue eight(MC) Yael and you are a couple, and Corentin and Maren quietly too.
@ uncouple corentin
@ leave maren
Cue nine(MC) Corentin is single again and Maren has left the story.

// ---- Lines of every kind
Me (thinking): A thought, in the thought bubble.
Me: Said aloud, with a name: I'm {$playername}.
Me: I'm the leading man.$$I'm the leading lady.
Yael (outscreen, noname): An off-screen voice with no name.
Yael (outscreen): The same voice, with its name.
Corentin (outscreencenter): A voice from the middle of the dark.
Maren (outscreenleft): A voice from the left wing.
Svtext: A text message: the understudy is stuck in traffic.
Narrator: The narrator's own line.|A second line, below the first.
Maren: Four cues left(MC) the lights, the camera, the sound and the aside.

// ---- Speech, the panel, lights and the camera
@ hideText
Cue ten(MC) every bubble was hidden before this line.
@ hidePanel
@ delayMS 500
Cue eleven(MC) the panel slid away, and the stage waited half a second.
@ lights off
Cue twelve(MC) the lights are down.
@ lights black
Cue thirteen(MC) blackout.
@ lights on
Cue fourteen(MC) lights up, panel back.
@ switchView close
Cue fifteen(MC) the camera is close.
@ switchView body
Cue sixteen(MC) the camera is back on the bodies.
@ playSound S05_Thunder
@ playMusic S05_Overture
@ log Cue seventeen: thunder and the overture
Cue seventeen(MC) thunder, then the overture, and a line in the log.

// ---- Flow
@ pushNetwork S05_E000_Aside
Cue nineteen(MC) back from the aside, where we left.
@ goout corentin
Cue twenty(MC) Corentin went off.
@ goout girls
Cue twenty-one(MC) the girls went off.
@ actor corentin_idle right
@ actor yael_idle left
@ actor maren_idle up
@ goout corentin maren
Cue twenty-two(MC) Corentin and Maren went off, and Yael stayed.
@ goout
Cue twenty-three(MC) everybody went off.
@ actor player
Me: The player walks on.
@ goout player
Cue twenty-four(MC) the player went off.

// ---- Later scenes
@ actor yael_idle right
@ sceneFlash SLEEP terrace_night In
Cue twenty-five(MC) a flash, a new scene and sleepwear, with nobody cleared.
@ scene PARTYWEAR market_day In
Cue twenty-six(MC) a later scene fades in and clears the stage.
@ narratorBackground start
Narrator: Cue twenty-seven: the night sky behind the narrator.
@ narratorBackground end
Cue twenty-eight(MC) the night sky is gone.
@ cutscene CTS_Curtain
Cue twenty-nine(MC) the curtain parted and fell, in a cut-scene of the book's own.

// ---- The choices
Maren: One more for the road. Do we do the encore?
@ optionGroup encore
@ optionPrices C
choose
  - *me_happy: Do the encore.
      set $s05000_encore = true
      Maren (happy): Then it's an encore.
  - me_idle: Call it a night.
      set $s05000_encore = false
      Maren: Then it's a night.
end

// ---- Quests and tips
@ quest changeclothes
@ FTUE 1
Cue thirty(MC) the costume quest counted one more, and the first tip showed if it was the next.

// ---- The wardrobe and the costume
@ playerDress PARTYWEAR
@ dressUsed
Cue thirty-one(MC) in party clothes, marked as worn.
Costume {= premiumOutfit("costume")}, worn costume {= dressClass("costume", "used")}. Eyes {= getPlayerEyeColour()}, clothes {= getPlayerDressColour()}.
@ closet DAYWEAR
Cue thirty-two(MC) back from the wardrobe in day clothes.
@ tryOutfit_start PARTYWEAR 3
@ tryOutfit_zoom IN
Cue thirty-three(MC) the camera is close on the costume to try.
@ tryOutfit_zoom OUT
Maren: Do we keep the costume?
@ optionGroup costume
choose
  - *TRYOUTFIT* me_happy: Keep the costume.
      set $s05000_costume = true
      @ tryOutfit_end BUY
  - me_idle: Give it back.
      set $s05000_costume = false
      @ tryOutfit_end NO
end
Cue thirty-four(MC) wearing the costume {= premiumOutfit("costume")}, and the camera is back on the bodies.

// ---- Naming, the prop table, pictures and the map
Maren: The prop needs a name.
@ objectName $s05000_prop
Cue thirty-five(MC) the prop is called {$s05000_prop}.
@ itemShop Props
Maren: Take one thing from the prop table. Only one. I count them.
Cue thirty-six(MC) from the prop table, the {$s05000_shop}.
Maren: Which backdrop?
@ graphicButtons
choose
  - The cliffs
      set $s05000_backdrop = "cliffs"
  - The market
      set $s05000_backdrop = "market"
end
Cue thirty-seven(MC) the backdrop is the {$s05000_backdrop}.
Maren: Where do we take the bow?
@ openVilla day
choose
  - Pool: CORENTIN
      set $s05000_bow = "pool"
  - Terrace: YAEL, MAREN
      set $s05000_bow = "terrace"
end
Cue thirty-eight(MC) the bow is on the {$s05000_bow}.
Maren: That's the rehearsal. Everybody out.
@ exit

=== S05_E000_Aside
Cue eighteen(MC) an aside, in a node of its own.
@ popNetwork
